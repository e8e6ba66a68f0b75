// The page's side of the browser backend (page.h): the canvas and its zoom, the input
// listeners and their queue, WebAudio and the idle wait. Linked with --js-library.

mergeInto(LibraryManager.library, {
  $Oraculix: {
    canvas: null,
    context: null,
    zoom: 1,
    boxObserver: null,
    scale: 0,          // display pixels of the canvas's picture per screen pixel
    frame: null,       // the screen's pixels, where the canvas's picture is larger
    frameContext: null,
    width: 0,
    height: 0,
    queue: [],
    wake: null,    // ends the idle wait; null while the program runs
    stylus: null,  // the pointerId of the one pointer that is the stylus
    audio: null,
    sounds: {},    // decoded samples by file
    playing: null,
    decoding: 0,   // sounds being decoded, to play when done
    lastSound: 0,
    saidNoSound: false,
    listeners: [],

    // InputEvent::Kind's values.
    kinds: {stylusDown: 0, stylusUp: 1, stylusMove: 2, keyDown: 3, keyUp: 4, focusGained: 5,
            focusLost: 6, closeRequested: 7, exposed: 8},

    push: function(kind, x, y, key) {
      Oraculix.queue.push([kind, x | 0, y | 0, key | 0]);
      if (Oraculix.wake) {
        Oraculix.wake();
      }
    },

    // The largest whole zoom at which the screen fits the page in the display's own pixels,
    // the canvas centred on a whole display pixel. The margins are the page's black.
    //
    // The browser places boxes in fractions of a page pixel (1/64 in Chromium): where the
    // display pixels of the screen are not such a fraction at that ratio (960 x 1280 at 3 is
    // 320 x 426.667), a screen-sized canvas stretched over the box is drawn with rows of 3 or 5
    // display pixels among those of 4. There the canvas keeps a picture of the shown size, each
    // screen pixel drawn zoom x zoom, which the browser lays on the display pixel for pixel.
    fit: function() {
      var canvas = Oraculix.canvas;
      if (!canvas) {
        return;
      }
      var ratio = window.devicePixelRatio || 1;
      var across = Math.floor(window.innerWidth * ratio);
      var down = Math.floor(window.innerHeight * ratio);
      var zoom = Math.max(1, Math.min(Math.floor(across / Oraculix.width),
                                      Math.floor(down / Oraculix.height)));
      var shownWidth = Oraculix.width * zoom;
      var shownHeight = Oraculix.height * zoom;
      var left = Math.floor((across - shownWidth) / 2);
      var top = Math.floor((down - shownHeight) / 2);
      var placed = [shownWidth, shownHeight, left, top].every(function(pixels) {
        var units = pixels / ratio * 64;
        return Math.abs(units - Math.round(units)) < 1e-6;
      });
      Oraculix.zoom = zoom;
      Oraculix.scaleTo(placed ? 1 : zoom);
      Oraculix.watchBox();
      canvas.style.width = (shownWidth / ratio) + 'px';
      canvas.style.height = (shownHeight / ratio) + 'px';
      canvas.style.left = (left / ratio) + 'px';
      canvas.style.top = (top / ratio) + 'px';
      Oraculix.watchRatio(ratio);
    },

    // Where the browser tells how many display pixels the canvas covers, a screen-sized
    // picture on a box of another size than the zoom's (a browser that places boxes more
    // coarsely) is drawn at the zoom's size too.
    watchBox: function() {
      if (Oraculix.boxObserver || typeof ResizeObserver !== 'function') {
        return;
      }
      Oraculix.boxObserver = new ResizeObserver(function(entries) {
        var box = entries[0].devicePixelContentBoxSize && entries[0].devicePixelContentBoxSize[0];
        if (box && Oraculix.canvas && Oraculix.scale === 1 &&
            (box.inlineSize !== Oraculix.width * Oraculix.zoom ||
             box.blockSize !== Oraculix.height * Oraculix.zoom)) {
          Oraculix.scaleTo(Oraculix.zoom);
        }
      });
      try {
        Oraculix.boxObserver.observe(Oraculix.canvas, {box: 'device-pixel-content-box'});
      } catch (e) {
        Oraculix.boxObserver = null;  // a browser that cannot tell
      }
    },

    // The canvas's picture drawn scale x scale per screen pixel (1: the screen's own size),
    // its pixels kept at the screen's size in frame.
    scaleTo: function(scale) {
      if (scale === Oraculix.scale) {
        return;
      }
      var canvas = Oraculix.canvas;
      if (scale > 1 && !Oraculix.frame) {
        Oraculix.frame = document.createElement('canvas');
        Oraculix.frame.width = Oraculix.width;
        Oraculix.frame.height = Oraculix.height;
        Oraculix.frameContext = Oraculix.frame.getContext('2d', {alpha: false});
      }
      if (Oraculix.frame && Oraculix.scale === 1) {
        Oraculix.frameContext.drawImage(canvas, 0, 0);
      }
      Oraculix.scale = scale;
      canvas.width = Oraculix.width * scale;
      canvas.height = Oraculix.height * scale;
      Oraculix.context.imageSmoothingEnabled = false;
      if (Oraculix.frame) {
        Oraculix.context.drawImage(Oraculix.frame, 0, 0, canvas.width, canvas.height);
      }
    },

    // A new pixel ratio (page zoom, a move to another display) fires no resize.
    watchRatio: function(ratio) {
      if (Oraculix.ratioQuery && Oraculix.ratioQuery.ratio === ratio) {
        return;
      }
      if (Oraculix.ratioQuery) {
        Oraculix.ratioQuery.list.removeEventListener('change', Oraculix.fit);
      }
      if (!window.matchMedia) {
        return;
      }
      var list = window.matchMedia('(resolution: ' + ratio + 'dppx)');
      list.addEventListener('change', Oraculix.fit);
      Oraculix.ratioQuery = {ratio: ratio, list: list};
    },

    // A page point in device pixels; points off the screen lie beyond its edges.
    devicePoint: function(event) {
      var box = Oraculix.canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - box.left) * Oraculix.width / box.width),
              Math.floor((event.clientY - box.top) * Oraculix.height / box.height)];
    },

    // Sound may start only from a user's gesture: the first tap or key makes the context.
    startAudio: function() {
      if (!Oraculix.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
          return null;
        }
        try {
          Oraculix.audio = new Context();
        } catch (e) {
          return null;
        }
      }
      // Opened while the gesture lasts, as some browsers allow only then; closed again once
      // open when the gesture asked for no sound.
      if (Oraculix.audio.state === 'suspended') {
        Oraculix.audio.resume().then(Oraculix.rest, function() {});
      }
      return Oraculix.audio;
    },

    // The virtual-key code of a key event by its meaning, else by its place; 0 for none.
    virtualKey: function(event) {
      var code = event.code || '';
      var key = event.key || '';
      var pad = /^Numpad([0-9])$/.exec(code);
      if (pad) {
        return 0x60 + Number(pad[1]);
      }
      var padKeys = {NumpadMultiply: 0x6A, NumpadAdd: 0x6B, NumpadSubtract: 0x6D,
                     NumpadDecimal: 0x6E, NumpadDivide: 0x6F, NumpadEnter: 0x0D,
                     MetaLeft: 0x5B, MetaRight: 0x5C, OSLeft: 0x5B, OSRight: 0x5C};
      if (padKeys[code]) {
        return padKeys[code];
      }
      if (/^[a-zA-Z]$/.test(key)) {
        return key.toUpperCase().charCodeAt(0);
      }
      if (/^[0-9]$/.test(key)) {
        return key.charCodeAt(0);
      }
      var f = /^F([0-9]{1,2})$/.exec(key);
      if (f && Number(f[1]) >= 1 && Number(f[1]) <= 24) {
        return 0x70 + Number(f[1]) - 1;
      }
      var named = {
        Backspace: 0x08, Tab: 0x09, Clear: 0x0C, Enter: 0x0D, Shift: 0x10, Control: 0x11,
        Alt: 0x12, AltGraph: 0x12, Pause: 0x13, CapsLock: 0x14, Escape: 0x1B, ' ': 0x20,
        PageUp: 0x21, PageDown: 0x22, End: 0x23, Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26,
        ArrowRight: 0x27, ArrowDown: 0x28, Select: 0x29, Execute: 0x2B, PrintScreen: 0x2C,
        Insert: 0x2D, Delete: 0x2E, Help: 0x2F, Meta: 0x5B, ContextMenu: 0x5D, Standby: 0x5F,
        NumLock: 0x90, ScrollLock: 0x91, ';': 0xBA, '=': 0xBB, ',': 0xBC, '-': 0xBD, '.': 0xBE,
        '/': 0xBF, '`': 0xC0, '[': 0xDB, '\\': 0xDC, ']': 0xDD, "'": 0xDE};
      if (Object.prototype.hasOwnProperty.call(named, key)) {
        return named[key];
      }
      var letter = /^Key([A-Z])$/.exec(code);
      if (letter) {
        return letter[1].charCodeAt(0);
      }
      var digit = /^Digit([0-9])$/.exec(code);
      return digit ? digit[1].charCodeAt(0) : 0;
    },

    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      Oraculix.listeners.push([target, type, handler, options]);
    },

    startListening: function() {
      var kinds = Oraculix.kinds;
      var stylusEvent = function(kind, event) {
        var point = Oraculix.devicePoint(event);
        Oraculix.push(kind, point[0], point[1], 0);
      };
      var ends = function(event) {
        if (event.pointerId !== Oraculix.stylus) {
          return;
        }
        Oraculix.stylus = null;
        stylusEvent(kinds.stylusUp, event);
      };
      Oraculix.listen(window, 'pointerdown', function(event) {
        if (event.pointerType === 'mouse') {
          Oraculix.startAudio();
        }
        if (Oraculix.stylus !== null || (event.pointerType === 'mouse' && event.button !== 0)) {
          return;
        }
        event.preventDefault();
        Oraculix.stylus = event.pointerId;
        if (event.target && event.target.setPointerCapture) {
          try {
            event.target.setPointerCapture(event.pointerId);
          } catch (e) {
          }
        }
        stylusEvent(kinds.stylusDown, event);
      });
      Oraculix.listen(window, 'pointermove', function(event) {
        if (event.pointerId === Oraculix.stylus) {
          stylusEvent(kinds.stylusMove, event);
        }
      });
      // A touch is a gesture that may start sound only when it ends.
      Oraculix.listen(window, 'pointerup', function(event) {
        Oraculix.startAudio();
        ends(event);
      });
      Oraculix.listen(window, 'pointercancel', ends);
      var keyEvent = function(kind, event) {
        var key = Oraculix.virtualKey(event);
        if (key === 0) {
          return;
        }
        // The browser's own shortcuts stay the browser's.
        if (!event.ctrlKey && !event.metaKey && !event.altKey && !(key >= 0x70 && key <= 0x87)) {
          event.preventDefault();
        }
        Oraculix.push(kind, 0, 0, key);
      };
      Oraculix.listen(window, 'keydown', function(event) {
        Oraculix.startAudio();
        keyEvent(kinds.keyDown, event);
      });
      Oraculix.listen(window, 'keyup', function(event) {
        Oraculix.startAudio();
        keyEvent(kinds.keyUp, event);
      });
      Oraculix.listen(window, 'blur', function() {
        Oraculix.push(kinds.focusLost, 0, 0, 0);
      });
      Oraculix.listen(window, 'focus', function() {
        Oraculix.push(kinds.focusGained, 0, 0, 0);
      });
      Oraculix.listen(window, 'resize', Oraculix.fit);
      // A canvas whose pixels the browser dropped (its memory taken back while hidden) is
      // drawn again whole, as a window that was covered.
      Oraculix.listen(Oraculix.canvas, 'contextrestored', function() {
        Oraculix.push(kinds.exposed, 0, 0, 0);
      });
      Oraculix.listenForShakes();
      // A context menu or a long press would take the stylus away.
      Oraculix.listen(window, 'contextmenu', function(event) {
        event.preventDefault();
      });
    },

    // What a phone adds to the handheld, as answering apps on phones do: a firm shake asks,
    // as a key does, and a short vibration marks the chime of an answer. Neither where the
    // user asked the system for reduced motion.
    reducedMotion: function() {
      return Boolean(window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches);
    },

    shakeForce: 14,     // m/s^2 beyond gravity, in any direction
    shakeTurns: 3,      // as many jolts
    shakeWithinMs: 800, // within this time
    shakeRestMs: 1500,  // and none again sooner after a shake

    listenForShakes: function() {
      if (typeof DeviceMotionEvent !== 'function') {
        return;
      }
      var jolts = [];
      var lastShake = -Infinity;
      Oraculix.listen(window, 'devicemotion', function(event) {
        var a = event.accelerationIncludingGravity;
        if (!a || a.x === null || Oraculix.reducedMotion()) {
          return;
        }
        var force = Math.abs(Math.sqrt(a.x * a.x + a.y * a.y + a.z * a.z) - 9.81);
        var now = event.timeStamp;
        if (force < Oraculix.shakeForce || now - lastShake < Oraculix.shakeRestMs) {
          return;
        }
        jolts = jolts.filter(function(at) {
          return now - at <= Oraculix.shakeWithinMs;
        });
        jolts.push(now);
        if (jolts.length >= Oraculix.shakeTurns) {
          jolts = [];
          lastShake = now;
          Oraculix.push(Oraculix.kinds.keyDown, 0, 0, 0x20);
          Oraculix.push(Oraculix.kinds.keyUp, 0, 0, 0x20);
        }
      });
      // Some browsers give motion only once the user allowed it, asked from a gesture: the
      // first tap asks.
      if (typeof DeviceMotionEvent.requestPermission === 'function') {
        var ask = function() {
          window.removeEventListener('pointerup', ask);
          if (!Oraculix.reducedMotion()) {
            DeviceMotionEvent.requestPermission().catch(function() {});
          }
        };
        Oraculix.listen(window, 'pointerup', ask);
      }
    },

    vibrate: function() {
      if (navigator.vibrate && !Oraculix.reducedMotion()) {
        try {
          navigator.vibrate(30);
        } catch (e) {
        }
      }
    },

    stopListening: function() {
      Oraculix.listeners.forEach(function(l) {
        l[0].removeEventListener(l[1], l[2], l[3]);
      });
      Oraculix.listeners = [];
      if (Oraculix.ratioQuery) {
        Oraculix.ratioQuery.list.removeEventListener('change', Oraculix.fit);
        Oraculix.ratioQuery = null;
      }
      if (Oraculix.boxObserver) {
        Oraculix.boxObserver.disconnect();
        Oraculix.boxObserver = null;
      }
    },

    // The audio output is open only while a sound plays: an open output costs the phone's
    // battery as much when silent, every second the page is left showing its answer.
    play: function(samples) {
      var audio = Oraculix.audio;
      if (Oraculix.playing) {
        try {
          Oraculix.playing.stop();
        } catch (e) {
        }
      }
      if (audio.state === 'suspended') {
        audio.resume().catch(function() {});
      }
      var source = audio.createBufferSource();
      source.buffer = samples;
      source.connect(audio.destination);
      source.onended = function() {
        if (Oraculix.playing === source) {
          Oraculix.playing = null;
          Oraculix.rest();
        }
      };
      source.start();
      Oraculix.playing = source;
    },

    // Closes the audio output while nothing plays or is about to.
    rest: function() {
      var audio = Oraculix.audio;
      if (audio && audio.state === 'running' && !Oraculix.playing && Oraculix.decoding === 0) {
        audio.suspend().catch(function() {});
      }
    },
  },

  oraculix_page_now: function() {
    return performance.now();
  },

  oraculix_page_idle_wait__deps: ['$Oraculix'],
  oraculix_page_idle_wait: function(timeoutMs) {
    // Called again when the program resumes (Asyncify rewinds into it): that call must reach
    // handleSleep, whatever the queue holds by then.
    if (Oraculix.queue.length > 0 && Asyncify.state === Asyncify.State.Normal) {
      return;
    }
    // An output opened by a gesture that asked for no sound.
    Oraculix.rest();
    Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      Oraculix.wake = function() {
        Oraculix.wake = null;
        if (timer !== null) {
          clearTimeout(timer);
        }
        wakeUp();
      };
      if (timeoutMs >= 0) {
        // Rounded up: a timeout is cut to whole milliseconds, and one that ends early costs
        // a second wait.
        timer = setTimeout(Oraculix.wake, Math.ceil(timeoutMs));
      }
    });
  },

  oraculix_page_open_window__deps: ['$Oraculix'],
  oraculix_page_open_window: function(title, width, height) {
    var canvas = document.getElementById('screen');
    var context = canvas && canvas.getContext ? canvas.getContext('2d', {alpha: false}) : null;
    if (!context) {
      err('oraculix: cannot open a window: the page has no canvas "screen" to draw on.');
      return 0;
    }
    document.title = UTF8ToString(title);
    var language = Module['oraculixLanguage'] && Module['oraculixLanguage']();
    if (language) {
      document.documentElement.lang = language;
    }
    Oraculix.canvas = canvas;
    Oraculix.context = context;
    Oraculix.width = width;
    Oraculix.height = height;
    Oraculix.scale = 0;
    Oraculix.fit();
    Oraculix.startListening();
    // The keys go to the screen, as the handheld's did, and a screen reader names it.
    try {
      canvas.focus({preventScroll: true});
    } catch (e) {
    }
    return 1;
  },

  oraculix_page_close_window__deps: ['$Oraculix'],
  oraculix_page_close_window: function() {
    Oraculix.stopListening();
    Oraculix.queue = [];
    Oraculix.stylus = null;
    if (Oraculix.canvas) {
      Oraculix.canvas.remove();
    }
    Oraculix.canvas = null;
    Oraculix.context = null;
    var line = document.createElement('p');
    line.id = 'closed';
    line.textContent = 'Closed; tap to start again';
    document.body.appendChild(line);
    var again = function() {
      location.reload();
    };
    window.addEventListener('pointerdown', again);
    window.addEventListener('keydown', again);
  },

  // Each text in a new node of the live region, so that a screen reader says it also when it
  // is the text said before (the same answer twice).
  oraculix_page_announce: function(text) {
    var region = document.getElementById('said');
    if (!region) {
      return;
    }
    var said = document.createElement('span');
    said.textContent = UTF8ToString(text);
    region.textContent = '';
    region.appendChild(said);
  },

  oraculix_page_raise_window__deps: ['$Oraculix'],
  oraculix_page_raise_window: function() {
    window.focus();
  },

  oraculix_page_poll_event__deps: ['$Oraculix'],
  oraculix_page_poll_event: function(fields) {
    var event = Oraculix.queue.shift();
    if (!event) {
      return 0;
    }
    for (var i = 0; i < 4; i++) {
      HEAP32[(fields >> 2) + i] = event[i];
    }
    return 1;
  },

  oraculix_page_put_pixels__deps: ['$Oraculix'],
  oraculix_page_put_pixels: function(rgba, x, y, width, height) {
    if (!Oraculix.context) {
      return;
    }
    var pixels = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                               width, height);
    var scale = Oraculix.scale;
    if (scale === 1) {
      Oraculix.context.putImageData(pixels, x, y);
      return;
    }
    Oraculix.frameContext.putImageData(pixels, x, y);
    Oraculix.context.drawImage(Oraculix.frame, x, y, width, height, x * scale, y * scale,
                               width * scale, height * scale);
  },

  oraculix_page_play_wave__deps: ['$Oraculix'],
  oraculix_page_play_wave: function(name, bytes, length) {
    var audio = Oraculix.startAudio();
    if (!audio) {
      if (!Oraculix.saidNoSound) {
        Oraculix.saidNoSound = true;
        err('oraculix: no sound: this browser has no Web Audio; running silent.');
      }
      return 0;
    }
    Oraculix.vibrate();
    var file = UTF8ToString(name) + ':' + length;
    var ask = ++Oraculix.lastSound;
    var known = Oraculix.sounds[file];
    if (known instanceof AudioBuffer) {
      Oraculix.play(known);
      return 1;
    }
    if (Oraculix.playing) {
      try {
        Oraculix.playing.stop();
      } catch (e) {
      }
      Oraculix.playing = null;
    }
    // Decoded once; an ask meanwhile waits for the same decoding.
    if (!known) {
      var copy = HEAPU8.slice(bytes, bytes + length).buffer;
      known = Oraculix.sounds[file] = audio.decodeAudioData(copy);
    }
    Oraculix.decoding++;
    known.then(function(samples) {
      Oraculix.decoding--;
      Oraculix.sounds[file] = samples;
      if (ask === Oraculix.lastSound) {
        Oraculix.play(samples);
      } else {
        Oraculix.rest();
      }
    }, function() {
      Oraculix.decoding--;
      delete Oraculix.sounds[file];
      Oraculix.rest();
    });
    return 1;
  },
});
