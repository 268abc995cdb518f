// The page around the game: sizes the canvas, holds the one-tab lock, downloads the game with
// a progress bar (through the service worker, which keeps the files for offline starts), brings
// the profile in from IndexedDB before the game starts and copies it back after every commit
// and when the page is hidden, fetches the music after the first screen, wakes the sound on the
// first completed tap, pauses play and the sound while the tab is hidden, holds the game still
// behind a "turn your phone" screen while a phone is sideways, and lays a real text input over
// the game's focused text field so that a phone opens its keyboard.
//
// Query options: ?renderer=software|opengles2 picks SDL's drawing path (default: WebGL),
// ?scene=NAME starts in that scene, ?seed=N fixes the random source.
(function () {
  'use strict';
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  const loadingFill = document.getElementById('loading-fill');
  const turnScreen = document.getElementById('turn');
  const kPortrait = 9 / 16;
  const kLock = 'salvo-profile';
  const kProfileDir = '/profile';

  const page = (window.salvoPage = {
    persistent: false, // the profile lives in IndexedDB
    flushes: 0, // finished copies of the profile to IndexedDB
    flushErrors: 0,
    pendingFlush: false, // a copy is asked for or running
    firstFrameMs: null, // performance.now() at the first frame the game drew
    startMs: performance.now(),
    state: 'starting', // 'starting' | 'running' | 'elsewhere' | 'failed'
    busyMs: 0, // time spent inside the game's frames so far
    busyFrames: 0,
    version: null, // the build's version (version.json)
    loadedBytes: 0, // of the game's download (salvo.wasm and salvo.data), for the bar
    totalBytes: 0,
    homeMs: null, // performance.now() when the home screen first showed
    soundUnlocked: false, // a completed tap has woken the sound
    hiddenPauses: 0, // times a hidden tab paused play
    sideways: false, // the turn-your-phone screen is up and the game held still
    musicArrived: false, // the music files are in the game's file system
    worker: 'none', // 'none' | 'registered' | 'failed': the service worker
  });

  function say(text) { status.textContent = text; }

  // A phone in portrait gets the whole screen; a wider screen gets a centred portrait column.
  function frameRect() {
    const vv = window.visualViewport;
    const w = vv ? vv.width : window.innerWidth;
    const h = vv ? vv.height : window.innerHeight;
    if (w / h <= 0.75) return { x: 0, y: 0, w, h };
    const fw = Math.round(h * kPortrait);
    return { x: Math.round((w - fw) / 2), y: 0, w: fw, h };
  }

  function layout() {
    const r = frameRect();
    canvas.style.left = r.x + 'px';
    canvas.style.top = r.y + 'px';
    canvas.style.width = r.w + 'px';
    canvas.style.height = r.h + 'px';
    return r;
  }
  window.addEventListener('resize', layout);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);

  // One copy of the profile to IndexedDB at a time; asks made meanwhile run one more after it.
  let flushRunning = false;
  let flushAgain = false;
  function flush() {
    if (!page.persistent || !window.Module || !Module.FS) return;
    page.pendingFlush = true;
    if (flushRunning) { flushAgain = true; return; }
    flushRunning = true;
    // Later in this turn of the event loop, so the commit that asked has ended.
    setTimeout(function () {
      Module.FS.syncfs(false, function (err) {
        flushRunning = false;
        if (err) { page.flushErrors++; console.error('Profile not saved to IndexedDB:', err); } else page.flushes++;
        if (flushAgain) { flushAgain = false; flush(); } else page.pendingFlush = false;
      });
    }, 0);
  }
  window.addEventListener('pagehide', flush);

  // SDL's audio context, once the game has opened its sound.
  function audioContext() { return window.Module && Module.SDL2 && Module.SDL2.audioContext; }

  // Sound plays while the page is in sight, upright, and a tap has woken it.
  function soundAllowed() { return page.soundUnlocked && document.visibilityState === 'visible' && !page.sideways; }
  function applySound() {
    const ctx = audioContext();
    if (!ctx) return;
    // SDL wakes its context on any touch or key of its own; the page has the last word.
    if (!ctx.salvoWatched) {
      ctx.salvoWatched = true;
      ctx.addEventListener('statechange', applySound);
    }
    if (soundAllowed() && ctx.state === 'suspended') ctx.resume();
    else if (!soundAllowed() && ctx.state === 'running') ctx.suspend();
  }

  // Browsers let sound start only inside a gesture they count as one, which a touchstart or a
  // pointerdown is not: a finished tap (touchend, pointerup, click) or a key is.
  function wakeSound() {
    page.soundUnlocked = true;
    applySound();
  }
  for (const type of ['touchend', 'pointerup', 'click', 'keydown']) window.addEventListener(type, wakeSound, true);

  // A hidden tab: play pauses (the pause popup, as the back key opens it), the sound stops and
  // the profile is copied out. Shown again, the sound comes back and play stays paused until
  // the player resumes it.
  document.addEventListener('visibilitychange', function () {
    const hidden = document.visibilityState === 'hidden';
    if (hidden) {
      if (window.Module && Module._web_page_hidden && Module._web_page_hidden()) page.hiddenPauses++;
      flush();
    } else if (window.Module && Module._web_loop_resumed) {
      Module._web_loop_resumed();
    }
    applySound();
  });

  // A phone held sideways: the game stands still behind the turn screen (its loop paused, so it
  // goes on exactly where it was), the sound too. A desktop window of any shape keeps its
  // portrait column; so does a tablet, whose landscape is tall enough for it.
  function heldSideways() {
    return window.innerWidth > window.innerHeight && window.innerHeight < 600 &&
      window.matchMedia('(pointer: coarse)').matches;
  }
  function applyTurn() {
    const sideways = heldSideways();
    turnScreen.hidden = !sideways;
    canvas.style.visibility = sideways ? 'hidden' : '';
    if (sideways === page.sideways) return;
    page.sideways = sideways;
    // The loop exists from the first frame on; before that the download goes on behind the screen.
    if (page.firstFrameMs !== null && Module.pauseMainLoop) {
      if (sideways) {
        Module.pauseMainLoop();
      } else {
        Module._web_loop_resumed();
        Module.resumeMainLoop();
      }
    }
    applySound();
  }
  window.addEventListener('resize', applyTurn);
  window.addEventListener('orientationchange', applyTurn);

  // The game's text fields are drawn on the canvas, which no phone opens a keyboard for: while
  // one is focused, this input stands over it (the game places it, in CSS pixels from the
  // canvas's top-left corner) and hands what is typed back to the field, which filters it and
  // sends back the text it kept. A phone opens its keyboard only for a focus made inside the
  // player's own tap, so a tap that lands on a field focuses the input in its touchend.
  const textInput = (function () {
    let input = null;
    let shown = false; // the game has a field focused and the input over it
    let touching = false;
    let hiding = false; // the game takes the focus away itself: no done key for that
    let doneEarly = false; // 'key' or 'blur': a done came between the tap and the game's frame

    function element() {
      if (input) return input;
      input = document.createElement('input');
      input.id = 'text-input';
      input.type = 'text';
      for (const [name, value] of [['autocapitalize', 'off'], ['autocomplete', 'off'], ['autocorrect', 'off'],
        ['spellcheck', 'false'], ['enterkeyhint', 'done']]) input.setAttribute(name, value);
      input.style.display = 'none';
      input.addEventListener('input', function () { if (shown) Module.ccall('web_input_value', null, ['string'], [input.value]); });
      // The canvas's key handling (SDL's, on the window) must not see the keys typed here.
      for (const type of ['keydown', 'keypress', 'keyup']) {
        input.addEventListener(type, function (e) {
          if (e.key === 'Escape') return;
          e.stopPropagation();
          if (type === 'keydown' && e.key === 'Enter') { e.preventDefault(); done(true); }
        });
      }
      input.addEventListener('blur', function () { if (!hiding) done(false); });
      document.body.appendChild(input);
      return input;
    }

    // key: the done key itself (the game submits the form), not a lost focus.
    function done(key) {
      if (shown) Module.ccall('web_input_done', null, ['number'], [key ? 1 : 0]);
      else if (input.style.display !== 'none') doneEarly = key ? 'key' : 'blur';
    }

    function place(x, y, w, h) {
      const c = canvas.getBoundingClientRect();
      const s = input.style;
      s.left = (c.left + x) + 'px';
      s.top = (c.top + y) + 'px';
      s.width = w + 'px';
      s.height = h + 'px';
      s.display = 'block';
    }

    function focus() { if (document.activeElement !== input) input.focus({ preventScroll: true }); }

    function limitTo(limit) { if (limit > 0) input.maxLength = limit; else input.removeAttribute('maxlength'); }

    // A finger lifted: focus the input now if the game has a field focused (it took the press;
    // the field may have moved away under the finger since), or if the tap was on a field the
    // game will focus when its next frame reads the tap.
    function tapped(e) {
      touching = false;
      if (shown) { focus(); return; }
      const t = e.changedTouches && e.changedTouches[0];
      if (!t || !window.Module || !Module._web_input_field_at) return;
      const c = canvas.getBoundingClientRect();
      const hit = Module.ccall('web_input_field_at', 'string', ['number', 'number'], [t.clientX - c.left, t.clientY - c.top]);
      if (!hit) return;
      const [x, y, w, h, limit] = hit.split(',', 5).map(Number);
      element();
      doneEarly = false;
      limitTo(limit);
      input.value = hit.split(',').slice(5).join(',');
      place(x, y, w, h);
      focus();
      // The game normally takes the focus on its next frame; if it does not, nothing stays up.
      setTimeout(function () { if (!shown) hide(); }, 1000);
    }
    window.addEventListener('touchstart', function () { touching = true; }, true);
    window.addEventListener('touchcancel', function () { touching = false; }, true);
    window.addEventListener('touchend', tapped, true);

    function show(x, y, w, h, limit, text) {
      element();
      // What was typed between the tap and the game's frame goes to the field now.
      const early = input.style.display !== 'none' && input.value !== text ? input.value : null;
      shown = true;
      limitTo(limit);
      if (early === null) input.value = text;
      place(x, y, w, h);
      // In the middle of a touch the focus waits for the finger to lift (above).
      if (!touching) focus();
      if (early !== null) Module.ccall('web_input_value', null, ['string'], [early]);
      if (doneEarly) { const key = doneEarly === 'key'; doneEarly = false; done(key); }
    }

    function follow(x, y, w, h, text) {
      if (!input) return;
      if (input.value !== text) input.value = text;
      place(x, y, w, h);
    }

    function hide() {
      shown = false;
      doneEarly = false;
      if (!input) return;
      hiding = true;
      input.blur();
      hiding = false;
      input.style.display = 'none';
      input.value = '';
    }

    return { show, follow, hide };
  })();

  // True when IndexedDB can be opened here (private modes may refuse it).
  function indexedDbUsable() {
    return new Promise(function (resolve) {
      let request;
      try { request = window.indexedDB && window.indexedDB.open('salvo-probe'); } catch (e) { request = null; }
      if (!request) return resolve(false);
      request.onsuccess = function () { request.result.close(); resolve(true); };
      request.onerror = function () { resolve(false); };
      request.onblocked = function () { resolve(false); };
    });
  }

  function watchFirstFrame() {
    function check() {
      if (Module._web_frames && Module._web_frames() > 0) {
        page.firstFrameMs = performance.now();
        loading.hidden = true;
        if (page.sideways) Module.pauseMainLoop();
        applySound();
        watchHome();
        fetchMusic();
        return;
      }
      requestAnimationFrame(check);
    }
    requestAnimationFrame(check);
  }

  function watchHome() {
    const timer = setInterval(function () {
      if (Module.ccall('web_scene', 'string', [], []) !== '2_Home') return;
      page.homeMs = performance.now();
      clearInterval(timer);
    }, 50);
  }

  // The music is not needed for the first screen: it comes after it, into the game's sound folder.
  async function fetchMusic() {
    const names = Object.keys((page.version && page.version.sizes) || {}).filter((n) => n.startsWith('music/'));
    try {
      const files = await Promise.all(names.map(async function (name) {
        const response = await fetch(name);
        if (!response.ok) throw new Error(name + ': ' + response.status);
        const bytes = new Uint8Array(await response.arrayBuffer());
        if (!navigator.serviceWorker || !navigator.serviceWorker.controller) downloaded.set(name, bytes);
        return [name.slice('music/'.length), bytes];
      }));
      for (const [file, bytes] of files) Module.FS.writeFile('/assets/Sounds/' + file, bytes);
      page.musicArrived = files.length > 0;
      if (page.musicArrived) Module._web_music_arrived();
    } catch (e) {
      console.warn('The music could not be fetched; the game plays without it:', e);
    }
    registerWorker();
  }

  function showProgress() {
    const share = page.totalBytes > 0 ? Math.min(1, page.loadedBytes / page.totalBytes) : 0;
    loadingFill.style.width = (share * 100).toFixed(1) + '%';
    loading.setAttribute('aria-valuenow', Math.round(share * 100));
    say('Loading… ' + Math.round(share * 100) + '%');
  }

  // One of the game's files, counting its bytes into the bar as they come.
  async function download(name) {
    const whole = await downloadBytes(name);
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) downloaded.set(name, whole);
    return whole;
  }
  async function downloadBytes(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status);
    if (!response.body || !response.body.getReader) {
      const whole = new Uint8Array(await response.arrayBuffer());
      page.loadedBytes += whole.length;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      page.loadedBytes += value.length;
      showProgress();
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const part of parts) { whole.set(part, at); at += part.length; }
    return whole;
  }

  // The sizes of this build's files (the bar's whole), and its version.
  async function readVersion() {
    try {
      const response = await fetch('version.json', { cache: 'no-cache' });
      if (response.ok) page.version = await response.json();
    } catch (e) {
      console.warn('No version.json beside the page:', e);
    }
    const sizes = (page.version && page.version.sizes) || {};
    page.totalBytes = (sizes['salvo.wasm'] || 0) + (sizes['salvo.data'] || 0);
  }

  // The service worker keeps the page's files for the next start, online or not. On a start
  // the worker controls, a newer version it has waiting takes over at once, before anything of
  // this version is loaded, and the page starts again on it.
  const workerUsable = 'serviceWorker' in navigator && window.isSecureContext;
  async function takeOverWaitingWorker() {
    if (!workerUsable || !navigator.serviceWorker.controller) return false;
    try {
      const registration = await navigator.serviceWorker.getRegistration();
      if (registration && registration.waiting && !sessionStorage.getItem('salvo-took-over')) {
        sessionStorage.setItem('salvo-took-over', '1');
        navigator.serviceWorker.addEventListener('controllerchange', function () { window.location.reload(); });
        registration.waiting.postMessage('take-over');
        return true;
      }
    } catch (e) {
      console.warn('The service worker could not be asked:', e);
    }
    sessionStorage.removeItem('salvo-took-over');
    return false;
  }

  // Files this start downloaded from the network, kept for the worker's cache of this version.
  const downloaded = new Map();

  // After the first screen and the music, so it takes nothing from the start: the files this
  // visit downloaded go into this version's cache first, so the worker's install fetches only
  // the few it is still missing.
  async function registerWorker() {
    if (!workerUsable) return;
    try {
      if (!navigator.serviceWorker.controller && page.version && window.caches) {
        const cache = await caches.open('salvo-' + page.version.version);
        for (const [name, bytes] of downloaded) {
          const type = name.endsWith('.wasm') ? 'application/wasm' : name.endsWith('.ogg') ? 'audio/ogg' : 'application/octet-stream';
          await cache.put(new URL(name, window.location.href), new Response(bytes, { headers: { 'Content-Type': type } }));
        }
      }
      downloaded.clear();
      await navigator.serviceWorker.register('sw.js');
      page.worker = 'registered';
    } catch (e) {
      page.worker = 'failed';
      console.warn('No service worker: the page will need the network next time:', e);
    }
  }

  let frameStart = 0;
  async function boot() {
    const frame = layout();
    applyTurn();
    if (await takeOverWaitingWorker()) return; // the page reloads on the newer version
    await readVersion();
    showProgress();
    let wasm;
    let data;
    try {
      [wasm, data] = await Promise.all([download('salvo.wasm'), download('salvo.data')]);
    } catch (e) {
      page.state = 'failed';
      say('The game could not be loaded. Check the connection and reload the page.');
      console.error(e);
      return;
    }
    say('Starting…');
    const persistent = await indexedDbUsable();
    const args = ['--size', Math.round(frame.w) + 'x' + Math.round(frame.h)];
    if (params.get('scene')) args.push('--scene', params.get('scene'));
    if (params.get('seed')) args.push('--seed', params.get('seed'));
    window.Module = {
      canvas: canvas,
      arguments: args,
      print: function (line) { console.log(line); },
      printErr: function (line) { console.warn(line); },
      salvoFlush: flush,
      // Downloaded above, with the bar.
      wasmBinary: wasm,
      getPreloadedPackage: function () { return data.buffer; },
      salvoTextInput: textInput,
      preMainLoop: function () { frameStart = performance.now(); },
      postMainLoop: function () { page.busyMs += performance.now() - frameStart; page.busyFrames++; },
      preRun: [function () {
        const FS = Module.FS;
        if (params.get('renderer')) Module.ENV.SDL_RENDER_DRIVER = params.get('renderer');
        if (!persistent) {
          console.warn('IndexedDB is not available: the game runs from memory and saves nothing');
          return;
        }
        FS.mkdir(kProfileDir);
        FS.mount(FS.filesystems.IDBFS, {}, kProfileDir);
        Module.addRunDependency('profile');
        FS.syncfs(true, function (err) {
          if (err) {
            console.error('The saved profile could not be read from IndexedDB:', err);
          } else {
            page.persistent = true;
            Module.ENV.SALVO_DATA_DIR = kProfileDir;
          }
          Module.removeRunDependency('profile');
        });
      }],
      onRuntimeInitialized: function () { say(''); page.state = 'running'; watchFirstFrame(); },
      onAbort: function (what) { page.state = 'failed'; say('The game stopped: ' + what); },
    };
    const script = document.createElement('script');
    script.src = 'salvo.js';
    script.onerror = function () { page.state = 'failed'; say('The game could not be loaded.'); };
    document.body.appendChild(script);
  }

  // One tab plays at a time, so two tabs never overwrite each other's coins.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(kLock, { ifAvailable: true }, function (lock) {
      if (!lock) {
        page.state = 'elsewhere';
        canvas.style.display = 'none';
        say('Salvo is already open in another tab or window. Close it there, then reload this page.');
        return undefined;
      }
      boot();
      return new Promise(function () {}); // held while this page lives
    });
  } else {
    boot();
  }
})();
