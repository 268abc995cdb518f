// The page around the game: sizes the canvas, holds the one-tab lock, brings the profile in
// from IndexedDB before the game starts and copies it back after every commit and when the
// page is hidden, wakes the sound on the first touch, and lays a real text input over the
// game's focused text field so that a phone opens its keyboard.
//
// Query options: ?renderer=software|opengles2 picks SDL's drawing path (default: WebGL),
// ?scene=NAME starts in that scene, ?seed=N fixes the random source.
(function () {
  'use strict';
  const params = new URLSearchParams(window.location.search);
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');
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
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') flush(); });
  window.addEventListener('pagehide', flush);

  // Browsers start sound only after a gesture: wake SDL's audio context on the first one.
  function wakeSound() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  for (const type of ['pointerdown', 'touchstart', 'keydown']) window.addEventListener(type, wakeSound, true);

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
      if (Module._web_frames && Module._web_frames() > 0) { page.firstFrameMs = performance.now(); return; }
      requestAnimationFrame(check);
    }
    requestAnimationFrame(check);
  }

  let frameStart = 0;
  async function boot() {
    const frame = layout();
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
