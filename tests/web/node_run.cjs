// Runs the browser build's salvo.js under Node with the given command line, as the native
// build runs it: the game's output lines go to stdout, its log to stderr, and the exit code is
// the game's. Node stands in for the page: salvo.wasm and salvo.data are found in the build
// folder, and fetch reads the page's own files (data/...) from there.
//
// usage: node tests/web/node_run.cjs BUILD_DIR [game arguments...]
//   e.g. node tests/web/node_run.cjs build/web --headless --autoplay --games 5 --seed 1
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [dirArg, ...args] = process.argv.slice(2);
if (!dirArg) {
  console.error('usage: node tests/web/node_run.cjs BUILD_DIR [game arguments...]');
  process.exit(2);
}
const dir = path.resolve(dirArg);
const script = path.join(dir, 'salvo.js');
if (!fs.existsSync(script)) {
  console.error(`node_run: no salvo.js in ${dir}`);
  process.exit(2);
}

// The page's fetch, limited to its own folder: a relative URL is a file beside salvo.js.
globalThis.fetch = async function (url) {
  const relative = String(url).replace(/^\.?\//, '').split(/[?#]/)[0];
  const file = path.resolve(dir, relative);
  if (!file.startsWith(dir + path.sep)) return { ok: false, status: 403 };
  try {
    const body = await fs.promises.readFile(file);
    return { ok: true, status: 200, arrayBuffer: async () => body.buffer.slice(body.byteOffset, body.byteOffset + body.length) };
  } catch (e) {
    return { ok: false, status: 404 };
  }
};
// What SDL and the game ask of the browser: the language and the platform.
if (!globalThis.navigator || !globalThis.navigator.language) {
  Object.defineProperty(globalThis, 'navigator', {
    value: { language: 'en-US', languages: ['en-US'], userAgent: 'node', platform: 'node' },
    configurable: true,
  });
}

// A record to replay is a file of the host: it is copied into the game's file system first.
const replayAt = args.indexOf('--replay');
const preRun = [];
if (replayAt >= 0 && replayAt + 1 < args.length) {
  const bytes = fs.readFileSync(args[replayAt + 1]);
  const inside = '/replay/' + path.basename(args[replayAt + 1]);
  args[replayAt + 1] = inside;
  preRun.push(() => {
    Module.FS.mkdirTree('/replay');
    Module.FS.writeFile(inside, bytes);
  });
}

// The page fetches its music after the first screen; here it is in the sound folder from the start.
const musicDir = path.join(dir, 'music');
if (fs.existsSync(musicDir)) {
  const tracks = fs.readdirSync(musicDir).filter((n) => n.endsWith('.ogg')).sort();
  preRun.push(() => {
    for (const name of tracks) Module.FS.writeFile('/assets/Sounds/' + name, fs.readFileSync(path.join(musicDir, name)));
  });
}

let exitCode = null;
const Module = {
  preRun,
  arguments: args,
  thisProgram: 'salvo',
  locateFile: (name) => path.join(dir, name),
  // Handed over read, so the loader does not try to stream it through the fetch above.
  wasmBinary: fs.readFileSync(path.join(dir, 'salvo.wasm')),
  print: (line) => process.stdout.write(line + '\n'),
  printErr: (line) => process.stderr.write(line + '\n'),
  onExit: (code) => { exitCode = code; },
  onAbort: (what) => {
    process.stderr.write(`node_run: the game aborted: ${what}\n`);
    process.exitCode = 1;
  },
};

// salvo.js is a classic page script that picks up a global Module; run it as one, with the
// Node globals it looks for when it finds itself under Node.
const source = fs.readFileSync(script, 'utf8');
const wrapper = vm.runInThisContext(
  '(function (Module, require, module, __filename, __dirname) {' + source + '\n})', { filename: script });
wrapper(Module, require, { exports: {} }, script, dir);

// main runs the whole autoplay synchronously; the runtime stays alive afterwards (the page
// keeps it for its main loop), so the exit code is taken from what main returned.
process.on('beforeExit', () => {
  if (exitCode === null && typeof Module.EXITSTATUS === 'number') exitCode = Module.EXITSTATUS;
  process.exit(process.exitCode || exitCode || 0);
});
