// The page around the game: sizes the canvas to the window (3:4, the design's shape), turns
// pointer, key and visibility events into calls of the program, and shows what the host would:
// short notes, the grown-ups' gate, the exit prompt and a simulated banner. It loads the faces
// the game's texts need, registers the service worker that keeps it for offline play, asks for
// full screen on a touch screen and keeps the screen on while playing.
//
// Address options: ?banner=0.9 simulates a banner advert taking the bottom tenth; ?verbose=1
// prints the game's debug lines in the console; ?replay opens the page for replays only
// (window.quillora.runReplay(script) gives back the trace and the shots); ?tools plays on the
// program the replays run on (quillora-replay.js), which also gives the running scene's nodes
// (window.quillora.nodes()) to a test. The player's program (quillora.js) has neither.
'use strict';

(function () {
  var query = new URLSearchParams(window.location.search);
  var banner = Number(query.get('banner')) || 0;
  var replayMode = query.has('replay');
  var program = replayMode || query.has('tools') ? 'quillora-replay' : 'quillora';
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('game');
  var statusLine = document.getElementById('status');
  var gate = document.getElementById('gate');
  var gateAnswer = document.getElementById('gate-answer');
  var exitPrompt = document.getElementById('exit');
  var NOTE_SECONDS = 2.5;
  var MAX_NOTES = 3;

  function show(element, shown) {
    element.style.display = shown ? 'flex' : 'none';
  }

  function fit() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    var cssW = Math.min(w, h * 3 / 4);
    var cssH = cssW * 4 / 3;
    stage.style.width = cssW + 'px';
    stage.style.height = cssH + 'px';
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(cssW * ratio);
    canvas.height = Math.round(cssH * ratio);
    if (window.quillora.started) Module.ccall('qw_resize', null, ['number', 'number'], [cssW, cssH]);
  }

  // Has the game draw the whole canvas again at its next frame.
  function redraw() {
    if (window.quillora.started) Module.ccall('qw_redraw', null, [], []);
  }

  function note(text) {
    var notes = document.getElementById('notes');
    var element = document.createElement('div');
    element.className = 'note';
    element.textContent = text;
    notes.appendChild(element);
    while (notes.children.length > MAX_NOTES) notes.removeChild(notes.firstChild);
    setTimeout(function () { element.remove(); }, NOTE_SECONDS * 1000);
  }

  // A question's box in its language: its lang and direction, and the words of its buttons.
  function words(dialog, language, yes, no) {
    var box = dialog.querySelector('.box');
    box.lang = language;
    box.dir = LANGUAGES.some(function (row) { return row.code === language && row.rtl; })
        ? 'rtl' : 'ltr';
    var buttons = dialog.querySelectorAll('button span');
    buttons[0].textContent = yes;
    buttons[1].textContent = no;
  }

  var page = {
    toast: note,
    // `answer` marks with "{typed}" where the typed digits go.
    gate: function (language, title, question, answer, ok, cancel) {
      words(gate, language, ok, cancel);
      document.getElementById('gate-title').textContent = title;
      document.getElementById('gate-question').textContent = question;
      var at = answer.indexOf('{typed}');
      document.getElementById('gate-answer-before').textContent =
          at < 0 ? answer : answer.slice(0, at);
      document.getElementById('gate-answer-after').textContent =
          at < 0 ? '' : answer.slice(at + '{typed}'.length);
      gateAnswer.value = '';
      show(gate, true);
      gateAnswer.focus();
    },
    closeGate: function () {
      show(gate, false);
      canvas.focus();
    },
    askExit: function (language, question, yes, no) {
      words(exitPrompt, language, yes, no);
      document.getElementById('exit-question').textContent = question;
      show(exitPrompt, true);
    },
    banner: function (scale) {
      var strip = document.getElementById('banner');
      strip.style.height = ((1 - scale) * 100) + '%';
      show(strip, true);
    },
    left: function () {
      statusLine.textContent = 'Thanks for playing. Close this tab, or reload to play again.';
      show(statusLine, true);
      canvas.style.visibility = 'hidden';
    },
  };

  document.getElementById('gate-ok').onclick = function () {
    Module.ccall('qw_gate_answer', null, ['string'], [gateAnswer.value]);
  };
  gateAnswer.addEventListener('keydown', function (event) {
    event.stopPropagation();
    if (event.key === 'Enter') document.getElementById('gate-ok').click();
  });
  gateAnswer.addEventListener('keyup', function (event) { event.stopPropagation(); });
  document.getElementById('gate-cancel').onclick = function () {
    Module.ccall('qw_gate_cancel', null, [], []);
    page.closeGate();
  };
  function answerExit(leave) {
    show(exitPrompt, false);
    Module.ccall('qw_exit_answer', null, ['number'], [leave ? 1 : 0]);
  }
  document.getElementById('exit-yes').onclick = function () { answerExit(true); };
  document.getElementById('exit-no').onclick = function () { answerExit(false); };
  // The exit prompt is answered by its buttons alone, so that a child at the keyboard cannot
  // leave by chance: while it shows, no key reaches a button (Enter or Space would press the
  // focused one) or the game, and the back key takes it away as "no".
  ['keydown', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (exitPrompt.style.display !== 'flex') return;
      event.preventDefault();
      event.stopPropagation();
      if (type === 'keyup' && (event.key === 'Escape' || event.key === 'Backspace')) {
        answerExit(false);
      }
    }, true);
  });

  // Full screen from the first touch on a touch screen (browsers allow it only in answer to a
  // touch or a key); a mouse keeps the window as it is, and an installed app opens full screen.
  var fullScreenAsked = false;
  function askFullScreen(event) {
    if (fullScreenAsked || event.pointerType !== 'touch') return;
    fullScreenAsked = true;
    var root = document.documentElement;
    if (!document.fullscreenEnabled || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({navigationUI: 'hide'}).catch(function () {});
  }

  // Keeps the screen on while the game is shown. The browser lets go when the page is hidden,
  // so it is asked again when the page comes back; where it refuses, the screen dims as usual.
  var wakeLock = null;
  function keepScreenOn() {
    if (!navigator.wakeLock || document.hidden || wakeLock) return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () { wakeLock = null; });
    }).catch(function () {});
  }

  var PHASES = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3};
  var touched = false;
  function onPointer(event) {
    if (!window.quillora.started) return;
    if (event.type === 'pointerdown') {
      touched = true;
      canvas.setPointerCapture(event.pointerId);
      canvas.focus();
      askFullScreen(event);
    }
    var box = canvas.getBoundingClientRect();
    Module.ccall('qw_pointer', 'number', ['number', 'number', 'number', 'number'],
                 [PHASES[event.type], event.pointerId, event.clientX - box.left,
                  event.clientY - box.top]);
    event.preventDefault();
  }

  function startPlayer() {
    show(statusLine, false);
    fit();
    Module.ccall('qw_start_player', null, ['number', 'number'],
                 [banner, query.get('verbose') === '1' ? 1 : 0]);
    window.quillora.started = true;
    fit();
    Object.keys(PHASES).forEach(function (type) { canvas.addEventListener(type, onPointer); });
    // The game draws only what changed: a canvas whose context the browser gave back is blank.
    canvas.addEventListener('contextrestored', redraw);
    window.addEventListener('keyup', function (event) {
      if (Module.ccall('qw_key_up', 'number', ['string'], [event.key])) event.preventDefault();
    });
    window.addEventListener('keydown', function (event) {
      // Backspace would otherwise go back a page in some browsers.
      if (event.key === 'Backspace' && event.target === canvas) event.preventDefault();
    });
    document.addEventListener('visibilitychange', function () {
      Module.ccall('qw_visibility', null, ['number'], [document.hidden ? 1 : 0]);
      keepScreenOn();
    });
    window.addEventListener('resize', fit);
    keepScreenOn();
  }

  var PICTURE_WAIT_MS = 10000;
  // Resolves once no picture is left decoding (or after PICTURE_WAIT_MS: a stuck one is drawn
  // as missing rather than holding the replay up).
  function picturesDecoded() {
    var until = performance.now() + PICTURE_WAIT_MS;
    return new Promise(function (resolve) {
      (function check() {
        if (Module.ccall('qw_pictures_pending', 'number', [], []) === 0 ||
            performance.now() > until) {
          resolve();
        } else {
          setTimeout(check, 5);
        }
      })();
    });
  }

  window.quillora = {
    started: false,
    ready: false,
    // A promise of {status, trace, error, shots: {name: PNG data URL}}; only in a page opened
    // with ?replay. A shot waits until the browser has decoded the pictures it shows.
    runReplay: async function (script, bannerScale) {
      Module['quilloraShots'] = {};
      var status = Module.ccall('qw_replay_start', 'number', ['string', 'number'],
                                [script, bannerScale || 0]);
      while (status === -1) {
        await picturesDecoded();
        status = Module.ccall('qw_replay_resume', 'number', [], []);
      }
      return {
        status: status,
        trace: Module.ccall('qw_replay_trace', 'string', [], []),
        error: Module.ccall('qw_replay_error', 'string', [], []),
        shots: Module['quilloraShots'],
      };
    },
    screen: function () {
      return Module.ccall('qw_screen_name', 'string', [], []);
    },
    // {x, y} in the canvas's CSS pixels, or null.
    imageCentre: function (image) {
      var text = Module.ccall('qw_image_centre', 'string', ['string'], [image]);
      if (!text) return null;
      var parts = text.split(' ');
      return {x: Number(parts[0]), y: Number(parts[1])};
    },
    // The running scene's nodes: [{name, kind, image, opacity, shown, ...}].
    nodes: function () {
      return JSON.parse(Module.ccall('qw_nodes', 'string', [], []));
    },
    frameReport: function () {
      return Module.ccall('qw_frame_report', 'string', [], []);
    },
    screenKeptOn: function () {
      return wakeLock !== null;
    },
  };

  // The offline copy (sw.js, written by the build): after the first visit the page starts and
  // plays with no network. Browsers allow it on https: and on this computer's own addresses.
  // Registered once the first frame is drawn, so that its downloads do not hold that frame up;
  // it asks the server to confirm the files the page has already downloaded rather than fetching
  // them again. A new build waits beside the old one; if it is ready before the first touch, it
  // takes over and the page loads again from it, else the next start does the same.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    var keptBefore = navigator.serviceWorker.controller !== null;
    var takeOver = function (worker) {
      if (worker && keptBefore && !touched && !replayMode) worker.postMessage('take-over');
    };
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (keptBefore && !touched && !replayMode) window.location.reload();
    });
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      takeOver(registration.waiting);
      registration.addEventListener('updatefound', function () {
        var worker = registration.installing;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') takeOver(worker);
        });
      });
    }).catch(function (error) {
      console.warn('the page cannot be kept for playing offline: ' + error);
    });
  }

  // The game's faces, cut at build time to the characters it writes. Before the first frame the
  // page loads the rounded face, the face of the language in use and the language popup's name
  // faces (its few letters of each script); any other face loads when a text the game draws
  // itself first asks for it, and a picture with words in the language in use waits for it. A
  // replay page loads them all first, as the desktop has them all. A face that fails to load
  // leaves its texts to the next family in line (DejaVu Sans).
  var FACES = {'Quillora Round': 'rounded', 'Quillora Arabic': 'arabic',
               'Quillora CJK JP': 'cjk-jp', 'Quillora CJK KR': 'cjk-kr',
               'Quillora CJK SC': 'cjk-sc'};
  // The game's languages, written in by the build from its table (game/state/languages.cpp):
  // each one's code, its stored choice ("set_language"), the face of its script and whether
  // that runs right to left.
  var LANGUAGES = [@QUILLORA_PAGE_LANGUAGES@];
  // The family of each language written in a face of its own.
  var LANGUAGE_FACES = {};
  LANGUAGES.forEach(function (language) {
    Object.keys(FACES).forEach(function (family) {
      if (FACES[family] === language.face && language.face !== 'rounded') {
        LANGUAGE_FACES[language.code] = family;
      }
    });
  });
  var faceLoads = {};

  // Before the program runs, the language it will put in force: the stored choice, else the
  // browser's language.
  function languageInUse() {
    var stored = 0;
    try {
      stored = Number(window.localStorage.getItem('set_language'));
    } catch (e) {}
    for (var i = 0; i < LANGUAGES.length; ++i) {
      if (LANGUAGES[i].stored === stored) return LANGUAGES[i].code;
    }
    return ((navigator.language || 'en').split('-')[0] || 'en').toLowerCase();
  }

  function loadFace(family, file) {
    if (!faceLoads[family]) {
      var url = 'fonts/' + file + '.woff2';
      var face = new FontFace(family, 'url(' + url + ')');
      faceLoads[family] = face.load().then(function (loaded) {
        document.fonts.add(loaded);
        // Texts drawn before the face came are drawn again in it.
        redraw();
        keepFace(url);
      }, function () { console.warn('font ' + family + ' did not load'); });
    }
    return faceLoads[family];
  }

  // The offline copy keeps a face once it is used; one loaded before the service worker took the
  // page over is handed to it.
  function keepFace(url) {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.ready.then(function (registration) {
      registration.active.postMessage({keep: url});
    });
  }

  function needFace(family) {
    if (!faceLoads[family] && FACES[family]) loadFace(family, FACES[family]);
  }

  // A picture's words wait for the face of the language the game has in force; in another
  // language (the popup's names) they are drawn at once, in the name faces.
  function faceWait(family) {
    if (family !== LANGUAGE_FACES[Module.ccall('qw_language_in_force', 'string', [], [])]) {
      return Promise.resolve();
    }
    needFace(family);
    return faceLoads[family];
  }

  function firstFaces() {
    if (replayMode) {
      return Promise.all(Object.keys(FACES).map(function (family) {
        return loadFace(family, FACES[family]);
      }));
    }
    var own = LANGUAGE_FACES[languageInUse()];
    var loads = [loadFace('Quillora Round', 'rounded')];
    if (own) loads.push(loadFace(own, FACES[own]));
    Object.keys(LANGUAGE_FACES).forEach(function (language) {
      var family = LANGUAGE_FACES[language];
      if (family !== own) loads.push(loadFace(family + ' Names', 'names-' + FACES[family]));
    });
    return Promise.all(loads);
  }
  var facesLoaded = firstFaces();

  // The program's code, fetched as soon as the page runs (beside its script, which fetches the
  // packed assets) and compiled while it downloads.
  var wasmResponse = fetch(program + '.wasm', {credentials: 'same-origin'});
  function instantiateWasm(imports, receive) {
    var compiled = WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(wasmResponse, imports)
        : wasmResponse.then(function (response) { return response.arrayBuffer(); })
              .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
    compiled.then(function (result) { receive(result.instance, result.module); }, function (error) {
      statusLine.textContent = 'The game could not be loaded: ' + error;
      show(statusLine, true);
    });
    return {};
  }

  window.Module = {
    instantiateWasm: instantiateWasm,
    canvas: canvas,
    quilloraPage: page,
    quilloraNeedFace: needFace,
    quilloraFaceWait: faceWait,
    quilloraFirstFrame: keepOffline,
    onRuntimeInitialized: function () {
      facesLoaded.then(function () {
        window.quillora.ready = true;
        if (replayMode) {
          statusLine.textContent = 'Replay page: call quillora.runReplay(script).';
          keepOffline();
          return;
        }
        startPlayer();
      });
    },
    printErr: function (text) { console.warn(text); },
  };
  // The program's script (index.html has the player's preloaded), once Module is set up.
  var script = document.createElement('script');
  script.src = program + '.js';
  document.body.appendChild(script);
})();
