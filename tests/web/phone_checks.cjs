// The page as a phone keeps it, in its own browser and server: a first visit over a phone's
// network with the loading bar, the bytes a compressing server sends up to the home screen,
// touch only from the title through the nickname to play, the sound woken by a finished tap
// and not by a touch that has only begun, the music arriving after the first screen, a hidden
// tab that pauses play and stops the sound (and shown again, keeps play paused), a phone held
// sideways that holds the game still behind the turn screen and resumes it where it was, the
// manifest and installability as Chromium reports them, the service worker's one cache that
// never keeps the service's API (/v1/), a start with no network, and an update that replaces
// the cache whole. Screenshots go to test-shots/phone-*.png.
//
// Headless Chromium never hides a page (minimised windows and background tabs stay visible),
// so the hidden tab is the page's visibilityState turned to hidden with its visibilitychange
// event; everything after that is the page's and the game's own doing.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

// A phone on a good mobile network: 10 Mbit/s down, 40 ms each way.
const kPhoneNetwork = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 2e6 / 8 };
const kGoalBytes = 5 * 1000 * 1000;

// The page's files, gzip-compressed where that pays as a web server sends them (PNG and Ogg are
// compressed already), with every response's bytes on the wire counted. `offline` makes it
// drop every connection; /v1/ answers a small JSON, as the service's API would.
function phoneServer(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ogg': 'audio/ogg' };
  const state = { offline: false, sent: [], overrides: new Map() };
  const server = http.createServer((req, res) => {
    if (state.offline) { req.socket.destroy(); return; }
    const url = decodeURIComponent(req.url.split('?')[0]);
    const record = { url, bytes: 0 };
    state.sent.push(record);
    if (url.startsWith('/v1/')) {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
      res.end(JSON.stringify({ ok: true, at: Date.now() }));
      return;
    }
    const file = path.join(dir, url === '/' ? 'index.html' : url);
    const override = state.overrides.get(url === '/' ? '/index.html' : url);
    if (!override && (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory())) {
      res.writeHead(404); res.end(); return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    const body = override !== undefined ? Buffer.from(override) : fs.readFileSync(file);
    const packed = !/png|ogg/.test(type) && /gzip/.test(req.headers['accept-encoding'] || '');
    const out = packed ? zlib.gzipSync(body, { level: 6 }) : body;
    record.bytes = out.length;
    res.writeHead(200, Object.assign({ 'Content-Type': type, 'Content-Length': out.length, 'Cache-Control': 'no-cache' },
      packed ? { 'Content-Encoding': 'gzip' } : {}));
    res.end(out);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, state })));
}

// Polls fn in the page until it holds, across the page's own reloads; false after seconds.
async function settled(page, fn, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    try {
      if (await page.evaluate(fn)) return true;
    } catch (e) {
      // the page is between two documents
    }
    await page.waitForTimeout(100);
  }
  return false;
}

const sentBytes = (state) => state.sent.reduce((sum, r) => sum + r.bytes, 0);
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

async function phoneChecks(t) {
  const { chromium, browserArgs, webDir, shots, check, until, callText, point, enterNickname, kPhone } = t;
  const shot = (page, name) => page.screenshot({ path: path.join(shots, 'phone-' + name + '.png') });
  const { server, state } = await phoneServer(webDir);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const query = '?seed=11';
  // A profile on disk, as a person's browser has: Chromium installs no page of a private window.
  const profileDir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'salvo-phone-'));
  const context = await chromium.launchPersistentContext(profileDir, { executablePath: t.executablePath, args: browserArgs,
    viewport: kPhone, deviceScaleFactor: 1, hasTouch: true });
  const figures = {};
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (e) => console.log('  [page exception] ' + e.message));
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') console.log('  [page ' + m.type() + '] ' + m.text()); });
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', kPhoneNetwork);
    const touchAt = async (p) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
      await page.waitForTimeout(60);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const tapObject = async (objectPath, what) => {
      const p = await point(page, objectPath);
      if (!check(p !== null, what + ' is on screen (' + objectPath + ')')) return false;
      await touchAt(p);
      return true;
    };
        const audioState = () => page.evaluate(() => { const c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : 'none'; });

    // A first visit over the phone network: the bar fills while the game downloads.
    console.log('phone checks: first visit at 10 Mbit/s, 40 ms');
    await page.goto(base + query);
    check(await until(page, () => window.salvoPage && salvoPage.loadedBytes > salvoPage.totalBytes * 0.2 &&
      salvoPage.loadedBytes < salvoPage.totalBytes * 0.8, null, 30, 'the download under way'), 'the loading bar fills as the game downloads');
    const bar = await page.evaluate(() => [document.getElementById('loading-fill').style.width, document.getElementById('status').textContent]);
    check(parseFloat(bar[0]) > 0 && parseFloat(bar[0]) < 100 && /Loading… \d+%/.test(bar[1]), 'the bar and its line show the share (' + bar.join(', ') + ')');
    await shot(page, '1-loading');
    check(await until(page, () => window.salvoPage && salvoPage.firstFrameMs !== null, null, 60, 'the first frame'), 'the first frame is drawn');
    check(await page.evaluate(() => document.getElementById('loading').hidden), 'the bar goes with the first frame');
    const firstFrameMs = await page.evaluate(() => salvoPage.firstFrameMs);
    check(await audioState() !== 'running', 'no sound before a tap (' + (await audioState()) + ')');

    // The sound: a finger that has only touched down does not wake it; lifting it does.
    const middle = { x: kPhone.width / 2, y: 40 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: middle.x, y: middle.y, id: 1 }] });
    await page.waitForTimeout(300);
    check(await audioState() !== 'running' && !(await page.evaluate(() => salvoPage.soundUnlocked)),
      'a touch that has only begun does not start the sound (' + (await audioState()) + ')');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    check(await until(page, () => Module.SDL2.audioContext.state === 'running', null, 5, 'the sound'), 'the finished tap starts the sound');

    // The splash and the title lead to the home screen by themselves.
    check(await until(page, () => salvoPage.homeMs !== null, null, 20, 'the home screen'), 'the home screen opens');
    // What the home screen needs: each file sent so far once (the worker's install asks again for
    // the few the page did not hand it), but the music, which comes after the first screen.
    const firstSends = new Map();
    for (const r of state.sent) if (!firstSends.has(r.url) && !r.url.startsWith('/music/') && r.url !== '/sw.js') firstSends.set(r.url, r.bytes);
    const homeBytes = [...firstSends.values()].reduce((sum, b) => sum + b, 0);
    figures.coldHomeMs = await page.evaluate(() => salvoPage.homeMs);
    figures.homeBytes = homeBytes;
    check(homeBytes < kGoalBytes, 'what reaches the home screen is under 5 MB compressed (' + mb(homeBytes) + ')');
    console.log('  sent for the home: ' + [...firstSends].map(([u, b]) => u + ' ' + b).join(', '));

    // The music came after the first screen, compressed, and plays on the home screen.
    check(await until(page, () => salvoPage.musicArrived, null, 30, 'the music'), 'the music files arrive after the first screen');
    const musicAt = state.sent.findIndex((r) => r.url.startsWith('/music/'));
    const dataAt = state.sent.findIndex((r) => r.url === '/salvo.data');
    check(musicAt > dataAt, 'the music is asked for only after the game\'s package');
    check(await until(page, () => /^sound_home_bgm,(\d+\.\d+),1$/.test(Module.ccall('web_music', 'string', [], [])), null, 10,
      'the home music'), 'the home music plays from its Ogg file (' + (await callText(page, 'web_music')) + ')');
    const music = (await callText(page, 'web_music')).split(',');
    check(Math.abs(Number(music[1]) - 20) < 0.1, 'decoded whole: ' + music[1] + ' s of the 20 s loop');

    await enterNickname(page);
    await page.waitForTimeout(500);

    // Play by touch, a volley in flight, then the tab is hidden.
    await tapObject('Canvas/Home/Play', 'the Play button');
    check(await until(page, () => Module._web_aim_open() === 1, null, 30, 'aiming'), 'a game opens for aiming');
    const start = await callText(page, 'web_aim_point', 0, 3).then((s) => s.split(',').map(Number));
    const end = await callText(page, 'web_aim_point', 30, 3).then((s) => s.split(',').map(Number));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: start[0], y: start[1], id: 1 }] });
    for (let i = 1; i <= 5; i++) {
      await page.waitForTimeout(20);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: start[0] + (end[0] - start[0]) * i / 5, y: start[1] + (end[1] - start[1]) * i / 5, id: 1 }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    check(await until(page, () => Module._web_balls_in_flight() > 0, null, 10, 'balls in flight'), 'the touch volley flies');
    await page.waitForTimeout(150);
    const flushesBefore = await page.evaluate(() => salvoPage.flushes);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    check((await page.evaluate(() => Module._web_paused())) === 1, 'hiding the tab opens the pause popup');
    check(await until(page, () => Module.SDL2.audioContext.state === 'suspended', null, 5, 'the sound to stop'), 'and stops the sound');
    check(await until(page, (n) => salvoPage.flushes > n, flushesBefore, 10, 'the profile copy'), 'and copies the profile out');
    const frozen = await page.evaluate(() => [Module._web_balls_in_flight(), Module.ccall('web_text', 'string', ['string'], ['HudCanvas/TopBar/Score'])].join());
    await page.waitForTimeout(1000);
    check((await page.evaluate(() => [Module._web_balls_in_flight(), Module.ccall('web_text', 'string', ['string'], ['HudCanvas/TopBar/Score'])].join())) === frozen,
      'nothing of the game moves while hidden (' + frozen + ')');
    await page.evaluate(() => {
      delete document.visibilityState;
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    check(await until(page, () => Module.SDL2.audioContext.state === 'running', null, 5, 'the sound back'), 'shown again, the sound comes back');
    await page.waitForTimeout(700);
    check((await page.evaluate(() => Module._web_paused())) === 1, 'and play stays paused until the player resumes');
    await shot(page, '2-paused-after-hidden');
    await tapObject('PopupCanvas/PopupPause/PopupBg/BtnResume', 'Resume');
    check(await until(page, () => Module._web_paused() === 0, null, 5, 'the resume'), 'a tap on Resume goes on with the volley');

    // Sideways: the turn screen, the game held still; upright again it goes on where it was.
    await page.waitForTimeout(200);
    await page.setViewportSize({ width: kPhone.height, height: kPhone.width });
    check(await until(page, () => salvoPage.sideways && !document.getElementById('turn').hidden, null, 5, 'the turn screen'),
      'a phone held sideways gets the turn-your-phone screen');
    const held = await page.evaluate(() => [Module._web_frames(), Module._web_balls_in_flight(), Module.ccall('web_text', 'string', ['string'], ['HudCanvas/TopBar/Score'])]);
    await page.waitForTimeout(800);
    await shot(page, '3-rotate');
    const still = await page.evaluate(() => [Module._web_frames(), Module._web_balls_in_flight(), Module.ccall('web_text', 'string', ['string'], ['HudCanvas/TopBar/Score'])]);
    check(still.join() === held.join(), 'the game stands still behind it (frame, balls, score ' + held.join(' ') + ')');
    check(await audioState() === 'suspended', 'and the sound with it');
    await page.setViewportSize(kPhone);
    check(await until(page, (f) => !salvoPage.sideways && Module._web_frames() > f + 5, held[0], 5, 'the game to go on'),
      'upright again the game goes on');
    const after = await page.evaluate(() => [Module.ccall('web_scene', 'string', [], []), Module._web_paused(), Module.SDL2.audioContext.state]);
    check(after.join() === '3_Play,0,running', 'in the same game, unpaused, with sound (' + after.join(' ') + ')');

    // Installable: the manifest's fields, its icons, and Chromium's own verdict.
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      const sizes = [];
      for (const icon of m.icons) {
        const img = new Image();
        img.src = new URL(icon.src, link.href).href;
        await img.decode();
        sizes.push(icon.sizes + ':' + img.naturalWidth + 'x' + img.naturalHeight + ':' + icon.purpose);
      }
      const tab = document.querySelector('link[rel=icon]');
      const tabIcon = new Image();
      tabIcon.src = tab.href;
      await tabIcon.decode();
      return { m, sizes, tab: tabIcon.naturalWidth };
    });
    const m = manifest.m;
    check(m.name === 'Salvo' && m.short_name === 'Salvo' && m.display === 'standalone' && m.orientation === 'portrait' &&
      m.start_url === './' && /^#[0-9a-f]{6}$/.test(m.theme_color) && /^#[0-9a-f]{6}$/.test(m.background_color),
      'the manifest names the game, standalone, portrait, its colours (' + [m.name, m.display, m.orientation, m.theme_color, m.background_color].join(' ') + ')');
    check(manifest.sizes.includes('192x192:192x192:any') && manifest.sizes.includes('512x512:512x512:any') &&
      manifest.sizes.includes('512x512:512x512:maskable'), 'its icons are real pictures of 192 and 512 (' + manifest.sizes.join(' ') + ')');
    check(manifest.tab === 48, 'the tab has an icon of its own (' + manifest.tab + ' px)');
    check(await until(page, () => !!navigator.serviceWorker.controller, null, 30, 'the service worker'), 'the service worker controls the page');
    const installability = await cdp.send('Page.getInstallabilityErrors').catch((e) => ({ error: e.message }));
    const errors = installability.installabilityErrors || [];
    check(!installability.error && errors.length === 0,
      'Chromium finds the page installable (' + (installability.error || errors.map((e) => e.errorId).join(', ') || 'no errors') + ')');

    // One cache: the version's files, all of them, and never the service's API.
    await page.evaluate(async () => { await fetch('/v1/ping'); await fetch('/v1/ping'); await fetch('v1/ping'); });
    const cache = await page.evaluate(async () => {
      const keys = await caches.keys();
      const urls = [];
      for (const k of keys) for (const r of await (await caches.open(k)).keys()) urls.push(new URL(r.url).pathname);
      return { keys, urls, version: salvoPage.version };
    });
    const expected = Object.keys(cache.version.sizes).map((n) => '/' + n).concat(['/', '/version.json']);
    check(cache.keys.length === 1 && cache.keys[0] === 'salvo-' + cache.version.version, 'one cache, of this version (' + cache.keys.join(' ') + ')');
    check(expected.every((u) => cache.urls.includes(u)), 'holding every file of the page (' + cache.urls.length + ' entries)');
    check(!cache.urls.some((u) => u.includes('/v1/')) && state.sent.filter((r) => r.url === '/v1/ping').length === 3,
      'the service\'s API always goes to the network and is never kept');
    const firstVisitBytes = sentBytes(state);
    figures.firstVisitBytes = firstVisitBytes;
    console.log('  the whole first visit, music and the worker\'s install included: ' + mb(firstVisitBytes));

    // No network at all: the page starts from the worker's cache, with the profile.
    state.offline = true;
    await context.setOffline(true);
    await page.reload();
    check(await until(page, () => window.salvoPage && salvoPage.firstFrameMs !== null, null, 60, 'the offline start'), 'with no network the page starts');
    check(await until(page, () => salvoPage.homeMs !== null && salvoPage.musicArrived, null, 20, 'the offline home'),
      'reaches the home screen, music and all');
    figures.warmHomeMs = await page.evaluate(() => salvoPage.homeMs);
    check(await until(page, (n) => Module.ccall('web_pref_text', 'string', ['string'], ['NickName']) !== '', null, 5, 'the profile'),
      'the profile is there (' + (await callText(page, 'web_pref_text', 'NickName')) + ')');
    await page.waitForTimeout(500);
    await shot(page, '4-offline-start');
    state.offline = false;
    await context.setOffline(false);

    // An update: a new worker takes over whole, and only its cache is left.
    const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8');
    const oldVersion = cache.version.version;
    const newVersion = 'update-test-0001';
    const versionJson = JSON.parse(fs.readFileSync(path.join(webDir, 'version.json'), 'utf8'));
    versionJson.version = newVersion;
    const marker = '<meta name="salvo-test" content="' + newVersion + '">';
    state.overrides.set('/sw.js', worker.split(oldVersion).join(newVersion));
    state.overrides.set('/version.json', JSON.stringify(versionJson));
    state.overrides.set('/index.html', fs.readFileSync(path.join(webDir, 'index.html'), 'utf8').replace('<head>', '<head>\n' + marker));
    await page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration(); await r.update(); });
    check(await until(page, () => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting), null, 30, 'the new version installed'),
      'a new version installs beside the running one');
    const during = await page.evaluate(() => caches.keys());
    check(during.length === 2, 'while it waits, the running version keeps its own cache (' + during.join(' ') + ')');
    // A start runs the version it began on, whole; the first one that finds the new version
    // waiting hands over to it before it loads anything and starts again on it.
    let starts = 0;
    let mixed = false;
    let updated = false;
    while (!updated && starts < 4) {
      await page.reload();
      starts++;
      await settled(page, () => window.salvoPage && salvoPage.firstFrameMs !== null && salvoPage.version !== null, 60);
      const seen = await page.evaluate(() => [!!document.querySelector('meta[name=salvo-test]'), salvoPage.version && salvoPage.version.version])
        .catch(() => [false, null]);
      updated = seen[0];
      if (seen[1] !== null && seen[0] !== (seen[1] === newVersion)) mixed = true;
      if (!updated) await settled(page, () => navigator.serviceWorker.getRegistration().then((r) => !!r.waiting), 30);
    }
    check(updated && !mixed, 'a later start runs the new version, its page and files of one version (' + starts + ' starts)');
    const after2 = await page.evaluate(() => caches.keys());
    check(after2.length === 1 && after2[0] === 'salvo-' + newVersion, 'and its cache is the only one left (' + after2.join(' ') + ')');
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profileDir, { recursive: true, force: true });
  }
  console.log('phone figures: to the home ' + mb(figures.homeBytes || 0) + ' gzip; first visit ' + mb(figures.firstVisitBytes || 0) +
    '; home at ' + ((figures.coldHomeMs || 0) / 1000).toFixed(2) + ' s cold (10 Mbit/s), ' + ((figures.warmHomeMs || 0) / 1000).toFixed(2) +
    ' s warm offline (' + '3.2 s of it the splash)');
  return figures;
}

module.exports = { phoneChecks };
