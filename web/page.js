// The page around the game: sizes the canvas to the screen at the device's
// pixel density (lower until frames show there is time for it), shows "tap
// to start" until the player's first gesture (the browser allows sound only
// after one), then starts the game and, on a phone, asks for full screen in
// landscape.
(function () {
  'use strict';

  // The game's code is most of the download: it is fetched (index.html
  // preloads it) and compiled from here, beside its script rather than after
  // it, a round trip sooner.
  var compiled = (function () {
    var get = function () { return fetch('halfway.wasm', { credentials: 'same-origin' }); };
    var whole = function () {
      return get().then(function (r) { return r.arrayBuffer(); }).then(function (b) { return WebAssembly.compile(b); });
    };
    if (typeof WebAssembly !== 'object') return Promise.reject(new Error('this browser runs no WebAssembly'));
    // A server that labels it wrongly defeats compiling while it downloads.
    if (!WebAssembly.compileStreaming) return whole();
    return WebAssembly.compileStreaming(get()).catch(whole);
  })();
  compiled.catch(function () {});  // reported when the game asks for it

  var canvas = document.getElementById('canvas');
  var safeArea = document.getElementById('safe-area');
  var overlay = document.getElementById('start');
  var overlayText = document.getElementById('start-text');
  var ready = false;
  var tapped = false;
  var started = false;

  // The display's safe area, in CSS pixels: left, right, top, bottom. Read
  // on a resize and twice a second besides (a rotation or a browser's
  // override may change it without one); the game asks every frame.
  var safeAreaAge = 0;
  function pollSafeArea() {
    if (safeAreaAge++ % 30 === 0) readSafeArea();
  }
  function readSafeArea() {
    var style = getComputedStyle(safeArea);
    var area = window.Module.safeArea;
    area[0] = parseFloat(style.paddingLeft) || 0;
    area[1] = parseFloat(style.paddingRight) || 0;
    area[2] = parseFloat(style.paddingTop) || 0;
    area[3] = parseFloat(style.paddingBottom) || 0;
  }

  // Offline play: the service worker keeps this build. It is registered once
  // the game is in, so its downloads never compete with the first load; a
  // page from a file, or a browser without workers, plays on without it.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.log('The game cannot be kept for offline play: ' + error);
    });
  }

  // Pixels drawn per CSS pixel. A phone that paints the canvas on its
  // processor pays for every pixel of it every frame (slowed six times,
  // handing a canvas at a 3x display's density on took 35-85 ms a frame),
  // so the game starts at two thirds of the display's density, half on a
  // slow processor, and takes the whole of it once 20 frames have come 50 a
  // second or more; should they then come slower than 36 a second, it goes
  // back to two thirds, for good.
  var densityShare = slowProcessor() ? 1 / 2 : 2 / 3;
  var densityDecided = false;

  // Whether the processor is slow: this loop takes a desktop 3 ms, one
  // slowed four times 12-14 ms, six times 18-26. On the slowest even two
  // thirds of a 3x display's pixels cost 40 ms a frame to hand on, so the
  // game starts drawing half of them; decided before the title, whose art
  // is made at the size it is drawn, the step costs no frame later.
  function slowProcessor() {
    var started = performance.now(), x = 0;
    for (var i = 0; i < 200000; i++) x = (x * 31 + i) | 0;
    var ms = performance.now() - started;
    if (ms <= 16) return false;
    console.log('A slow processor (' + ms.toFixed(1) + ' ms where a desktop takes 3): the game is drawn at half ' +
                'the display\'s pixels per CSS pixel.');
    return true;
  }
  var frameGaps = [];
  var lastFrame = 0;
  function watchFrameRate() {
    if (densityDecided) return;
    var now = performance.now();
    var gap = now - lastFrame;
    lastFrame = now;
    // A pause (the page hidden, the tab in the background) says nothing of the frames.
    if (!(gap > 0 && gap < 250)) return;
    frameGaps.push(gap);
    if (frameGaps.length < 20) return;
    var median = frameGaps.sort(function (a, b) { return a - b; })[frameGaps.length >> 1];
    frameGaps.length = 0;
    if (densityShare < 1 && median <= 20) {
      densityShare = 1;
    } else if (densityShare === 1 && median > 28) {
      densityShare = 2 / 3;
      densityDecided = true;
    } else {
      densityDecided = true;
      return;
    }
    fit();
    console.log('Frames come every ' + median.toFixed(1) + ' ms: the game is drawn at ' +
                (canvas.width / canvas.clientWidth).toFixed(2) + ' pixels per CSS pixel from now on.');
  }

  function fit() {
    safeAreaAge = 0;
    var dpr = window.devicePixelRatio || 1;
    var density = Math.min(dpr, Math.max(1, dpr * densityShare));
    var w = Math.max(1, Math.round(canvas.clientWidth * density));
    var h = Math.max(1, Math.round(canvas.clientHeight * density));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
  }

  function start() {
    if (started || !ready || !tapped) return;
    started = true;
    performance.mark('halfway-start');
    overlay.classList.add('hidden');
    Module._halfway_start();
  }

  function onFirstGesture(event) {
    if (tapped) return;
    tapped = true;
    // The gesture only starts the game; it is not a press in it.
    event.preventDefault();
    event.stopImmediatePropagation();
    removeGestureListeners();
    if (window.matchMedia('(pointer: coarse)').matches) askForLandscape();
    start();
  }

  var gestures = ['pointerdown', 'touchstart', 'keydown'];
  function removeGestureListeners() {
    gestures.forEach(function (name) {
      window.removeEventListener(name, onFirstGesture, true);
    });
  }
  gestures.forEach(function (name) {
    window.addEventListener(name, onFirstGesture, { capture: true, passive: false });
  });

  // A pad's button starts the game too, though the browser lets sound start
  // only at the next tap or key. Pads give no events for buttons: they are
  // looked at each frame until then.
  function watchPads() {
    if (tapped || !navigator.getGamepads) return;
    var pads = navigator.getGamepads();
    for (var i = 0; i < pads.length; i++) {
      var pad = pads[i];
      if (!pad) continue;
      for (var b = 0; b < pad.buttons.length; b++) {
        if (pad.buttons[b].pressed) {
          tapped = true;
          removeGestureListeners();
          start();
          return;
        }
      }
    }
    requestAnimationFrame(watchPads);
  }
  requestAnimationFrame(watchPads);

  function askForLandscape() {
    var root = document.documentElement;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    };
    var request = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
    // Either may be refused (a desktop, an iPhone); the game plays anyway.
    Promise.resolve(request).then(lock).catch(function () {});
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  // No long-press menu or pinch zoom on the game.
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  fit();

  window.Module = {
    canvas: canvas,
    safeArea: [0, 0, 0, 0],
    // Asked by the game every frame.
    readSafeArea: function () {
      pollSafeArea();
      watchFrameRate();
    },
    print: function (text) { console.log(text); },
    // The game's log: its error lines are errors, the rest information.
    printErr: function (text) {
      if (text.indexOf('error: ') === 0) console.error(text.slice(7));
      else console.log(text);
    },
    instantiateWasm: function (imports, receive) {
      compiled
        .then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
        })
        .catch(function (error) { window.Module.onGameFailed(String(error)); });
      return {};
    },
    // Marks on the page's clock, for the load's figures.
    onRuntimeInitialized: function () {
      performance.mark('halfway-runtime');
    },
    onGameReady: function () {
      performance.mark('halfway-ready');
      ready = true;
      fit();
      overlayText.textContent = 'tap to start';
      start();
      keepOffline();
    },
    onGameFailed: function (message) {
      overlay.classList.add('failed');
      overlayText.textContent = 'The game could not start: ' + message;
    },
  };
})();
