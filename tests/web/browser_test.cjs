// Plays the browser build in headless Chromium at a phone's size: the first frame, the home
// screen with the first run's nickname popup (filled as a phone does: a tap on the field, the
// text into the page's own input, the done key that confirms it), the ranking panel's
// rows read from the page's data folder, a game started from the menu's Play button, a volley aimed by mouse and one by touch, the
// balls in flight and the score going up, then the game lost to its result (the coin grant) and
// the page reloaded at once: the coins and the best score must still be there. A second tab
// must be told the game is open elsewhere, and a page without IndexedDB must still play, from
// memory. Screenshots go to build/web/test-shots/.
//
// usage: node tests/web/browser_test.cjs [--bench] [--phone]
//   SALVO_WEB_DIR        the built page (default build/web)
//   SALVO_NODE_MODULES   where playwright-core is installed
//   SALVO_CHROMIUM       the browser (default /usr/bin/chromium)
//   SALVO_WEB_RENDERER   ?renderer= of the page (default: SDL's WebGL renderer)
// --bench also prints the figures: time to first frame, frames per second of a 300-ball volley
// (SALVO_WEB_BENCH_BALLS sets another count).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const root = path.resolve(__dirname, '../..');
const webDir = path.resolve(process.env.SALVO_WEB_DIR || path.join(root, 'build/web'));
const shots = path.join(webDir, 'test-shots');
const modules = process.env.SALVO_NODE_MODULES ||
  path.join(process.env.XDG_CACHE_HOME || path.join(process.env.HOME, '.cache'), 'salvo-web/node/node_modules');
const { chromium } = require(path.join(modules, 'playwright-core'));
const { phoneChecks } = require('./phone_checks.cjs');
const bench = process.argv.includes('--bench');
// --phone runs only the phone part (tests/web/phone_checks.cjs).
const phoneOnly = process.argv.includes('--phone');
const renderer = process.env.SALVO_WEB_RENDERER || '';
const kPhone = { width: 390, height: 844 };
const kBenchBalls = Number(process.env.SALVO_WEB_BENCH_BALLS || 300);
// WebGL through SwiftShader, Chromium's CPU implementation: this machine has no GPU.
// Chromium's sandbox refuses to start as root, so only root goes without it.
const kBrowserArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--use-gl=angle',
  '--autoplay-policy=no-user-gesture-required'].concat(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []);

let failures = 0;
let passes = 0;
function check(ok, what) {
  if (ok) { passes++; console.log('  ok   ' + what); } else { failures++; console.log('  FAIL ' + what); }
  return ok;
}

// Static files of the page; .wasm needs its type for streaming compilation. Every path asked
// for is kept in served.
const served = [];
function serve(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split('?')[0]);
    served.push(url);
    const file = path.join(dir, url === '/' ? 'index.html' : url);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function until(page, fn, arg, seconds, what) {
  try {
    await page.waitForFunction(fn, arg, { timeout: seconds * 1000, polling: 50 });
    return true;
  } catch (e) {
    console.log('  (waited ' + seconds + ' s for ' + what + ')');
    return false;
  }
}

const call = (page, name, ...args) => page.evaluate(([n, a]) => {
  const f = Module['_' + n];
  return f ? f(...a) : undefined;
}, [name, args]);
const callText = (page, name, ...args) => page.evaluate(([n, a, types]) => Module.ccall(n, 'string', types, a),
  [name, args, args.map((a) => typeof a === 'number' ? 'number' : 'string')]);
const scene = (page) => callText(page, 'web_scene');
const point = async (page, objectPath) => {
  const p = await callText(page, 'web_point', objectPath);
  if (!p) return null;
  const [x, y] = p.split(',').map(Number);
  return { x, y };
};
const aimPoint = async (page, angle, reach) => {
  const [x, y] = (await callText(page, 'web_aim_point', angle, reach)).split(',').map(Number);
  return { x, y };
};
async function prefInt(page, key) {
  return page.evaluate((k) => Module.ccall('web_pref_int', 'number', ['string'], [k]), key);
}

// From the splash through the title (a tap) to the home screen; false if it never opens.
async function goHome(page) {
  for (let i = 0; i < 60 && (await scene(page)) !== '2_Home'; i++) {
    if ((await scene(page)) === '1_Title') await page.mouse.click(kPhone.width / 2, kPhone.height / 2);
    await page.waitForTimeout(500);
  }
  return (await scene(page)) === '2_Home';
}

const kPlay = 'Canvas/Home/Play';
const kNickInput = 'Popup_InputName/Popup/Input';
const kNickName = 'Tester7';
const shown = (page, objectPath) => page.evaluate((p) => Module.ccall('web_point', 'string', ['string'], [p]) !== '', objectPath);
const untilShown = (page, objectPath, seconds, what) =>
  until(page, (p) => Module.ccall('web_point', 'string', ['string'], [p]) !== '', objectPath, seconds, what);
const untilGone = (page, objectPath, seconds, what) =>
  until(page, (p) => Module.ccall('web_point', 'string', ['string'], [p]) === '', objectPath, seconds, what);

// A finger's tap (touchstart and touchend) on an object; false when it is not on screen.
async function touchTap(page, objectPath, what) {
  const p = await point(page, objectPath);
  if (!check(p !== null, what + ' is on screen (' + objectPath + ')')) return false;
  await page.touchscreen.tap(p.x, p.y);
  return true;
}

const kPageInput = '#text-input';
const pageInputFocused = () => document.activeElement === document.querySelector('#text-input');
const pageInputHidden = () => { const e = document.querySelector('#text-input'); return !e || getComputedStyle(e).display === 'none'; };
// Notes whether the page's input has the focus by the end of the next touchend on the canvas:
// a phone opens its keyboard only for a focus given inside the tap's own events.
const armFocusProbe = (page) => page.evaluate(() => {
  window.focusedInTouchEnd = null;
  document.getElementById('canvas').addEventListener('touchend', () => {
    window.focusedInTouchEnd = document.activeElement === document.querySelector('#text-input');
  }, { once: true });
});
const focusedInTouchEnd = (page) => page.evaluate(() => window.focusedInTouchEnd === true);
// The field's own label, without its blinking caret.
const fieldText = (page) => callText(page, 'web_text', kNickInput + '/Text').then((t) => t.replace(/\|$/, ''));

// The first run asks for a nickname before the menu, and a phone fills it: a tap on the field
// focuses the page's input laid over it (the keyboard opens), the text goes into that input
// and through the field's filter, the keyboard's done key confirms as OK does: a name too
// short is refused and the popup stays, the full name is accepted. Two taps: a finger that rests a few frames, as a person's does (the game
// takes the press first), and a quick one that lifts before the game has seen it.
async function enterNickname(page) {
  check(await untilShown(page, kNickInput, 20, 'the nickname popup'), 'a fresh profile asks for a nickname first');
  check(!(await shown(page, kPlay)), 'the menu waits behind the nickname popup');
  check(await page.evaluate(pageInputHidden), 'no page input stands over the canvas before a field is tapped');
  await page.waitForTimeout(600);
  await page.screenshot({ path: path.join(shots, '2a-nickname.png') });

  const at = await point(page, kNickInput);
  if (!check(at !== null, 'the nickname field is on screen')) return;
  const cdp = await page.context().newCDPSession(page);
  await armFocusProbe(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  check(await until(page, () => { const e = document.querySelector('#text-input'); return !!e && getComputedStyle(e).display !== 'none'; },
    null, 5, 'the input over the field'), 'the field takes the press and an input element of the page comes over it');
  check(!(await page.evaluate(pageInputFocused)), 'the input waits for the finger to lift before it takes the focus');
  // Long enough for the popup to rise above the keyboard: the finger lifts off the field's new place.
  await page.waitForTimeout(400);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
  check(await focusedInTouchEnd(page), 'the lifting finger gives it the focus (so a phone opens its keyboard)');
  const input = page.locator(kPageInput);
  const kind = await input.evaluate((e) => [e.type, e.maxLength, e.getAttribute('autocapitalize'), e.getAttribute('enterkeyhint')].join(' '));
  check(kind === 'text 12 off done', 'it is a plain text entry of 12 characters, no capitals, a done key (' + kind + ')');
  await page.waitForTimeout(400); // the popup rises above the keyboard, and the input with it
  const field = await point(page, kNickInput);
  const box = await input.boundingBox();
  check(field && box && field.x > box.x && field.x < box.x + box.width && field.y > box.y && field.y < box.y + box.height,
    'the input sits over the field (' + JSON.stringify(box) + ')');
  await input.fill('T-e');
  check(await until(page, () => document.querySelector('#text-input').value === 'Te', null, 5, 'the filtered text'),
    'what is filled goes through the field\'s filter and the input shows what it kept (T-e to Te)');
  await input.press('Enter');
  check(await until(page, pageInputHidden, null, 5, 'the page\'s input to go'), 'the done key ends the edit and the input goes');
  check(!(await page.evaluate(pageInputFocused)), 'the input gave up the focus (the keyboard closes)');
  await page.waitForTimeout(400);
  check(await shown(page, kNickInput), 'the done key on a name too short is refused: the popup stays');

  await armFocusProbe(page);
  if (!(await touchTap(page, kNickInput, 'the nickname field'))) return;
  check(await focusedInTouchEnd(page), 'a quick tap focuses the input inside its own touchend too');
  check(await until(page, pageInputFocused, null, 5, 'the page\'s input to keep the focus'), 'and the input keeps it');
  check((await input.inputValue()) === 'Te', 'the input starts from the field\'s text (' + (await input.inputValue()) + ')');
  await input.pressSequentially(kNickName.slice(2), { delay: 30 });
  check(await until(page, (n) => document.querySelector('#text-input').value === n, kNickName, 5, 'the typed text'),
    'typing goes on from there (' + kNickName + ')');
  check((await fieldText(page)) === kNickName, 'the field shows ' + kNickName + ' (' + (await fieldText(page)) + ')');
  await page.screenshot({ path: path.join(shots, '2a-nickname-typing.png') });
  await input.press('Enter');
  check(await until(page, pageInputHidden, null, 5, 'the page\'s input to go'), 'the done key ends that edit too');
  check(await untilGone(page, kNickInput, 10, 'the nickname popup to close'), 'and confirms the name: the popup closes');
  check(await until(page, (n) => Module.ccall('web_pref_text', 'string', ['string'], ['NickName']) === n, kNickName, 10,
    'the nickname to be stored'), 'the nickname is stored (' + kNickName + ')');
  check(await untilShown(page, kPlay, 10, 'the menu'), 'the menu with Play shows');
}

async function tap(page, objectPath, what) {
  const p = await point(page, objectPath);
  if (!check(p !== null, what + ' is on screen (' + objectPath + ')')) return false;
  await page.mouse.click(p.x, p.y);
  return true;
}

// Drags from above the launcher to angle and releases, with the mouse.
async function mouseVolley(page, angle) {
  const start = await aimPoint(page, 0, 3);
  const mid = await aimPoint(page, angle * 0.5, 3);
  const end = await aimPoint(page, angle, 3);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.waitForTimeout(50);
  await page.mouse.move(mid.x, mid.y, { steps: 4 });
  await page.mouse.move(end.x, end.y, { steps: 4 });
  await page.waitForTimeout(50);
  await page.mouse.up();
}

// Loses the game: straight-up volleys called back at once, up to turns of them, until the rows
// reach the bottom.
async function loseGame(page, turns) {
  for (let turn = 0; turn < turns && !(await call(page, 'web_game_over')); turn++) {
    if (!(await until(page, () => Module._web_aim_open() === 1 || Module._web_game_over() === 1, null, 60, 'aiming'))) break;
    if (await call(page, 'web_game_over')) break;
    await mouseVolley(page, 0);
    await until(page, () => Module._web_balls_in_flight() > 0, null, 5, 'balls in flight');
    const back = await point(page, 'HudCanvas/BtnReturnBall');
    if (back) await page.mouse.click(back.x, back.y);
  }
}

// The same gesture with a finger, through the browser's touch events.
async function touchVolley(page, cdp, angle) {
  const at = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  const start = await aimPoint(page, 0, 3);
  const end = await aimPoint(page, angle, 3);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(start) });
  await page.waitForTimeout(50);
  for (let i = 1; i <= 5; i++) {
    const p = { x: start.x + (end.x - start.x) * i / 5, y: start.y + (end.y - start.y) * i / 5 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
    await page.waitForTimeout(20);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function openPage(context, url) {
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') console.log('  [page error] ' + m.text()); });
  page.on('pageerror', (e) => console.log('  [page exception] ' + e.message));
  await page.goto(url);
  return page;
}

async function main() {
  if (!fs.existsSync(path.join(webDir, 'salvo.wasm'))) throw new Error('no build in ' + webDir + ': run scripts/web.sh');
  fs.mkdirSync(shots, { recursive: true });
  if (phoneOnly) {
    await phone();
    console.log('browser test: ' + passes + ' checks passed, ' + failures + ' failed');
    process.exit(failures ? 1 : 0);
  }
  const server = await serve(webDir);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const query = '?seed=7' + (renderer ? '&renderer=' + renderer : '');
  const browser = await chromium.launch({ executablePath: process.env.SALVO_CHROMIUM || '/usr/bin/chromium', args: kBrowserArgs });
  const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: 1, hasTouch: true });
  try {
    console.log('browser test: ' + (await browser.version()) + ', renderer ' + (renderer || 'default (WebGL)'));
    let page = await openPage(context, base + query);

    // First frame, then the splash and title give way to the home screen.
    check(await until(page, () => window.salvoPage && window.salvoPage.firstFrameMs !== null, null, 60, 'the first frame'),
      'the first frame is drawn');
    const firstFrameMs = await page.evaluate(() => window.salvoPage.firstFrameMs);
    await page.screenshot({ path: path.join(shots, '1-first-frame.png') });
    check(await goHome(page), 'the home screen opens');
    await enterNickname(page);
    const coinsBefore = await prefInt(page, 'Coin');
    await page.waitForTimeout(800);
    await page.screenshot({ path: path.join(shots, '2-home.png') });
    const drawing = await page.evaluate(() => Module.ctx && Module.ctx.getParameter
      ? Module.ctx.getParameter(Module.ctx.VERSION) + ', ' + Module.ctx.getParameter(Module.ctx.RENDERER)
      : 'SDL\'s software renderer onto a 2D canvas');
    console.log('  drawing through ' + drawing);

    // The browser's Escape is the back key: the home screen asks whether to leave.
    await page.keyboard.press('Escape');
    check(await until(page, () => Module.ccall('web_point', 'string', ['string'], ['Popup_Exit/Popup/Stay']) !== '', null, 10,
      'the exit popup'), 'Escape opens the exit popup');
    await page.waitForTimeout(600);
    await tap(page, 'Popup_Exit/Popup/Stay', 'Stay');
    check(await until(page, () => Module.ccall('web_point', 'string', ['string'], ['Popup_Exit/Popup/Stay']) === '', null, 10,
      'the exit popup to close'), 'Stay closes it');

    // The ranking lists the packaged sample rows, fetched by the page from its data folder.
    await tap(page, 'Canvas/Home/Ranking', 'the ranking button');
    check(await until(page, () => Module._web_ranking_rows() > 0, null, 20, 'the ranking rows'),
      'the ranking panel shows rows (' + (await call(page, 'web_ranking_rows')) + ')');
    check(served.includes('/data/SampleRankingData.json'), 'the page fetched the ranking from its data folder');
    await page.waitForTimeout(600);
    await page.screenshot({ path: path.join(shots, '2c-ranking.png') });
    await tap(page, 'Canvas/PanelRanking/Back', 'the ranking\'s Back');
    check(await untilShown(page, kPlay, 10, 'the menu'), 'Back returns to the menu');
    await page.waitForTimeout(500);

    // The settings offer the vibration switch exactly where the page can vibrate on a touch screen.
    await tap(page, 'Canvas/Home/Settings', 'the settings button');
    await page.waitForTimeout(600);
    await page.screenshot({ path: path.join(shots, '2d-settings.png') });
    const canVibrate = await page.evaluate(() => typeof navigator.vibrate === 'function' && matchMedia('(pointer: coarse)').matches);
    check((await shown(page, 'Canvas/PanelSetting/Comfort/HapticRow')) === canVibrate,
      'the vibration switch shows ' + (canVibrate ? 'on this touch screen' : 'only on a touch screen that can vibrate'));
    await tap(page, 'Canvas/PanelSetting/Close', 'the settings\' close button');
    await page.waitForTimeout(500);

    // The canvas follows the viewport: a shorter phone screen (the address bar), then a desktop.
    const box = () => page.evaluate(() => { const r = canvas.getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; });
    await page.setViewportSize({ width: 390, height: 760 });
    await page.waitForTimeout(300);
    let b = await box();
    check(b[2] === 390 && b[3] === 760, 'the canvas fills a shorter phone screen (' + b.join(' ') + ')');
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.waitForTimeout(300);
    b = await box();
    check(Math.abs(b[2] / b[3] - 9 / 16) < 0.01 && b[3] === 800 && Math.abs(b[0] - (1280 - b[2]) / 2) <= 1,
      'a desktop window shows a centred portrait frame (' + b.join(' ') + ')');
    await page.screenshot({ path: path.join(shots, '2b-desktop.png') });
    await page.setViewportSize(kPhone);
    await page.waitForTimeout(500);

    // A game from the home screen's Play button.
    await tap(page, kPlay, 'the Play button');
    check(await until(page, () => Module._web_aim_open() === 1, null, 30, 'aiming'), 'the game opens for aiming');
    const scoreBefore = await callText(page, 'web_text', 'HudCanvas/TopBar/Score');

    // A volley by mouse: balls fly and the score goes up.
    await mouseVolley(page, 20);
    check(await until(page, () => Module._web_balls_in_flight() > 0, null, 10, 'balls in flight'), 'the mouse volley flies');
    await page.waitForTimeout(300);
    await page.screenshot({ path: path.join(shots, '3-volley.png') });
    check(await until(page, (before) => Module.ccall('web_text', 'string', ['string'], ['HudCanvas/TopBar/Score']) !== before,
      scoreBefore, 30, 'the score to change'), 'the score changes (from ' + scoreBefore + ')');
    check(await until(page, () => Module._web_aim_open() === 1, null, 60, 'the next turn'), 'the turn comes back to aiming');

    // A volley by touch.
    const cdp = await context.newCDPSession(page);
    await touchVolley(page, cdp, -25);
    check(await until(page, () => Module._web_balls_in_flight() > 0, null, 10, 'balls in flight'), 'the touch volley flies');
    await page.screenshot({ path: path.join(shots, '4-touch-volley.png') });

    // The page closed mid-volley, once the last turn's commit reached IndexedDB, and opened
    // again: the start panel's Resume rebuilds the run as that turn opened.
    check(await until(page, () => Module._web_aim_open() === 1, null, 60, 'the next turn'), 'the touch volley ends');
    check(await until(page, () => !window.salvoPage.pendingFlush, null, 10, 'the flush'), 'the turn reaches IndexedDB');
    const openedAt = await callText(page, 'web_state_hash');
    await mouseVolley(page, 15);
    check(await until(page, () => Module._web_balls_in_flight() > 0, null, 10, 'balls in flight'), 'a volley flies as the page closes');
    await page.close();
    page = await openPage(context, base + query);
    check(await until(page, () => window.salvoPage && window.salvoPage.firstFrameMs !== null, null, 60, 'the reopened page'),
      'the reopened page draws');
    check(await goHome(page), 'the reopened page reaches the home screen');
    await untilShown(page, kPlay, 10, 'the menu');
    await page.waitForTimeout(500);
    await tap(page, kPlay, 'the Play button');
    const kResume = 'Canvas/PanelStart/Popup/Resume';
    check(await untilShown(page, kResume, 10, 'Resume'), 'the start panel offers Resume');
    await page.waitForTimeout(400);
    await page.screenshot({ path: path.join(shots, '4b-resume-offer.png') });
    await tap(page, kResume, 'Resume');
    check(await until(page, () => Module._web_resuming() === 0 && Module._web_aim_open() === 1, null, 60, 'the resumed turn'),
      'the run resumes');
    check((await callText(page, 'web_state_hash')) === openedAt, 'the resumed run stands as its turn opened (' + openedAt + ')');
    await page.screenshot({ path: path.join(shots, '4c-resumed.png') });

    // Lose the game.
    await loseGame(page, 60);
    check(await call(page, 'web_game_over') === 1, 'the game is lost');
    const noThanks = 'PopupCanvas/PopupContinue/BtnNoThanks';
    await until(page, (p) => Module.ccall('web_point', 'string', ['string'], [p]) !== '', noThanks, 20, 'the continue popup');
    await page.waitForTimeout(2000);
    await page.screenshot({ path: path.join(shots, '5-continue.png') });
    await tap(page, noThanks, 'No thanks');
    check(await until(page, () => Module.ccall('web_scene', 'string', [], []) === '4_Result', null, 20, 'the result'),
      'the result opens');

    // The coin grant: the moment the coins change, reload.
    check(await until(page, (c) => Module.ccall('web_pref_int', 'number', ['string'], ['Coin']) !== c, coinsBefore, 20,
      'the coin grant'), 'the result grants coins');
    const coins = await prefInt(page, 'Coin');
    const best = await prefInt(page, 'BestScore');
    await page.screenshot({ path: path.join(shots, '6-result.png') });
    await page.reload();
    check(await until(page, () => window.salvoPage && window.salvoPage.firstFrameMs !== null, null, 60, 'the reload'),
      'the reloaded page draws');
    check((await prefInt(page, 'Coin')) === coins, 'the coins survive the reload (' + coins + ')');
    check((await prefInt(page, 'BestScore')) === best && best > 0, 'the best score survives the reload (' + best + ')');
    check(await goHome(page), 'the reloaded page reaches the home screen');
    check(await untilShown(page, kPlay, 10, 'the menu'), 'the reloaded page shows the menu');
    check(!(await shown(page, kNickInput)), 'the reloaded page asks for no nickname again');

    // A second tab on the same profile is told the game is open elsewhere.
    const second = await openPage(context, base + query);
    check(await until(second, () => window.salvoPage && window.salvoPage.state === 'elsewhere', null, 20, 'the lock'),
      'a second tab says the game is open elsewhere');
    await second.screenshot({ path: path.join(shots, '7-second-tab.png') });
    await second.close();

    // Without IndexedDB (some private modes) the game still runs, from memory, and says so.
    const privateContext = await browser.newContext({ viewport: kPhone, deviceScaleFactor: 1 });
    await privateContext.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
    const privatePage = await openPage(privateContext, base + query);
    check(await until(privatePage, () => window.salvoPage && window.salvoPage.firstFrameMs !== null, null, 60,
      'the first frame without IndexedDB'), 'without IndexedDB the game starts');
    check((await call(privatePage, 'web_prefs_in_memory')) === 1, 'without IndexedDB the profile runs from memory');
    await privatePage.waitForTimeout(600);
    await privatePage.screenshot({ path: path.join(shots, '9-no-indexeddb.png') });
    check(await goHome(privatePage), 'without IndexedDB the home screen opens');
    await privateContext.close();

    await onlineCase(browser, query);
    if (bench) await benchVolley(page, firstFrameMs);

    await phone();
  } finally {
    await browser.close();
    server.close();
  }
  console.log('browser test: ' + passes + ' checks passed, ' + failures + ' failed');
  process.exit(failures ? 1 : 0);
}

// The page served by salvo-server itself: the game finds the service at its own origin,
// registers, sends a lost game, shows it verified, and the ranking lists it from the service.
async function onlineCase(browser, query) {
  const { spawn } = require('child_process');
  const serverBin = process.env.SALVO_SERVER_BIN || path.join(root, 'build/release/server/salvo-server');
  if (!check(fs.existsSync(serverBin), 'salvo-server is built (' + serverBin + ')')) return;
  const data = fs.mkdtempSync(path.join(require('os').tmpdir(), 'salvo-web-online-'));
  const server = spawn(serverBin, ['--listen', '127.0.0.1:0', '--data', data, '--web', webDir],
    { env: { ...process.env, SALVO_SERVER_KEY: 'browser-test-key-0123456789' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const origin = await new Promise((resolve) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = text.match(/listening on (127\.0\.0\.1:\d+)/);
      if (m) resolve('http://' + m[1]);
    });
    server.on('exit', () => resolve(null));
  });
  const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: 1, hasTouch: true });
  try {
    if (!check(origin !== null, 'salvo-server serves the page (' + origin + ')')) return;
    const page = await openPage(context, origin + '/' + query);
    check(await until(page, () => window.salvoPage && window.salvoPage.firstFrameMs !== null, null, 60, 'the first frame'),
      'the page from salvo-server draws');
    check(await goHome(page), 'the home screen opens');
    // A nickname, typed into the page's input over the field.
    const name = 'Online7';
    await untilShown(page, kNickInput, 20, 'the nickname popup');
    await page.waitForTimeout(600);
    await touchTap(page, kNickInput, 'the nickname field');
    await until(page, pageInputFocused, null, 5, 'the page\'s input');
    await page.locator(kPageInput).fill(name);
    // The done key confirms the name, as OK does.
    await page.locator(kPageInput).press('Enter');
    await untilGone(page, kNickInput, 10, 'the nickname popup to close');
    check(await until(page, () => Module.ccall('web_pref_text', 'string', ['string'], ['Service_Player']) !== '', null, 20,
      'the registration'), 'the game registers with the service at its own origin');

    // A game played and lost.
    await untilShown(page, kPlay, 10, 'the menu');
    await page.waitForTimeout(500);
    await tap(page, kPlay, 'the Play button');
    check(await until(page, () => Module._web_aim_open() === 1, null, 30, 'aiming'), 'the game opens for aiming');
    // One volley that breaks something, so the run has a score to rank; then the rows march down.
    await mouseVolley(page, 20);
    await until(page, () => Module._web_balls_in_flight() > 0, null, 10, 'balls in flight');
    await until(page, () => Module._web_aim_open() === 1, null, 60, 'the next turn');
    await loseGame(page, 80);
    check(await call(page, 'web_game_over') === 1, 'the online game is lost');
    const noThanks = 'PopupCanvas/PopupContinue/BtnNoThanks';
    await untilShown(page, noThanks, 20, 'the continue popup');
    await page.waitForTimeout(2000);
    await tap(page, noThanks, 'No thanks');
    check(await until(page, () => Module.ccall('web_scene', 'string', [], []) === '4_Result', null, 20, 'the result'),
      'the result opens');
    check(await until(page, () => Module.ccall('web_text', 'string', ['string'], ['Canvas/Service']).startsWith('Verified'),
      null, 60, 'the run verified'), 'the result shows the run verified (' +
      (await callText(page, 'web_text', 'Canvas/Service')) + ')');
    const best = await prefInt(page, 'BestScore');
    await page.screenshot({ path: path.join(shots, '10-online-result.png') });

    // Home, and the ranking from the service lists the run under the player's name.
    // The home button takes taps once its entrance is over.
    for (let i = 0; i < 15 && (await scene(page)) !== '2_Home'; i++) {
      const home = await point(page, 'Canvas/Home');
      if (home) await page.mouse.click(home.x, home.y);
      await page.waitForTimeout(1000);
    }
    check(await untilShown(page, kPlay, 20, 'the menu'), 'the result\'s Home leads back to the menu');
    await page.waitForTimeout(500);
    await tap(page, 'Canvas/Home/Ranking', 'the ranking button');
    check(await until(page, (n) => Module.ccall('web_text', 'string', ['string'], ['Canvas/PanelRanking/MyRanking/Name']) === n,
      name, 20, 'the own row'), 'the ranking\'s own row names the player');
    const ownScore = await callText(page, 'web_text', 'Canvas/PanelRanking/MyRanking/Score');
    check(best > 0 && ownScore.replace(/,/g, '') === String(best),
      'the own row shows the verified score (' + ownScore + ', best ' + best + ')');
    check(await until(page, () => Module._web_ranking_rows() > 0, null, 10, 'the rows'), 'the service\'s board fills the rows');
    const board = await page.evaluate(() => fetch('/v1/boards/all').then((r) => r.text()));
    check(board.includes('"userName":"' + name + '"'), 'the all-time board holds the run (' + board.slice(0, 120) + ')');
    await page.waitForTimeout(600);
    await page.screenshot({ path: path.join(shots, '11-online-ranking.png') });
  } finally {
    await context.close();
    server.kill('SIGTERM');
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// The page as a phone keeps it, in a browser of its own without the autoplay switch.
async function phone() {
  await phoneChecks({ chromium, executablePath: process.env.SALVO_CHROMIUM || '/usr/bin/chromium',
    browserArgs: kBrowserArgs.filter((a) => !a.startsWith('--autoplay-policy')), webDir, shots, check, until, callText, point,
    enterNickname, kPhone });
}

// Frames per second with the whole benchmark volley in flight under the closed floor, over five seconds.
async function benchVolley(page, firstFrameMs) {
  await goHome(page);
  await tap(page, kPlay, 'the Play button');
  await until(page, () => Module._web_aim_open() === 1, null, 30, 'aiming');
  check((await call(page, 'web_bench_volley', kBenchBalls)) === 1, 'the benchmark volley is set up');
  await mouseVolley(page, 30);
  check(await until(page, (n) => Module._web_balls_in_flight() >= n, kBenchBalls, 90, 'the whole volley in flight'),
    'all ' + kBenchBalls + ' balls are in flight');
  const { fps, busy } = await page.evaluate(() => new Promise((resolve) => {
    const f0 = Module._web_frames();
    const t0 = performance.now();
    const b0 = salvoPage.busyMs;
    const n0 = salvoPage.busyFrames;
    setTimeout(() => resolve({
      fps: (Module._web_frames() - f0) / ((performance.now() - t0) / 1000),
      busy: (salvoPage.busyMs - b0) / Math.max(1, salvoPage.busyFrames - n0),
    }), 5000);
  }));
  await page.screenshot({ path: path.join(shots, '8-volley-300.png') });
  // Where the game's frame goes: the physics, the drawing and its draw calls (in-game timers).
  const split = (await callText(page, 'web_bench_split', 120)).split(',').map(Number);
  console.log('bench first-frame-ms ' + firstFrameMs.toFixed(0));
  console.log('bench volley-' + kBenchBalls + '-fps ' + fps.toFixed(1) + ' (balls in flight ' + (await call(page, 'web_balls_in_flight')) +
    ', ' + busy.toFixed(2) + ' ms of each frame inside the game)');
  console.log('bench volley-' + kBenchBalls + '-split frame ' + split[0].toFixed(2) + ' ms: physics ' + split[1].toFixed(2) +
    ' ms, drawing ' + split[2].toFixed(2) + ' ms in ' + split[3] + ' draw calls');
}

main().catch((e) => { console.log('browser test failed: ' + (e && e.stack || e)); process.exit(1); });
