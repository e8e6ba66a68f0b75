// Starts the program in the page (index.html loads this script): the data package of the
// skin for the screen asked for (?screen=480x640 is the VGA skin's), then the program, which
// reads it before it starts. The service worker keeps the whole page for use offline.
(function() {
  'use strict';
  var skins = @SKINS_JSON@;
  var screen = new URLSearchParams(location.search).get('screen');
  var wanted = screen === '480x640' ? 'vga' : 'default';
  var skin = skins.indexOf(wanted) >= 0 ? wanted : 'default';
  // A language of another code page than Windows-1252 is drawn with the skin's fonts of that
  // code page, a package of their own: fetched only when the browser's language (which the
  // program takes as its locale) is one of them, pt-BR before pt.
  var codePages = @CODE_PAGES_JSON@;
  var packagesMade = @PACKAGES_JSON@;
  var asked = String((navigator.languages && navigator.languages.length ? navigator.languages[0]
                                                                        : navigator.language) || '');
  var parts = asked.toLowerCase().split(/[-_.@]/);
  var page = codePages[parts[0] + (parts[1] ? '-' + parts[1] : '')] || codePages[parts[0]];
  var packages = ['skin-' + skin];
  if (page && packagesMade.indexOf(skin + '-' + page) >= 0) {
    packages.push('skin-' + skin + '-' + page);
  }
  // One line over the page for what the user should know (an update, a file not kept), null
  // for none; a tap on it does what it offers. The program never sees that tap.
  var note = function(text, action) {
    var line = document.getElementById('note');
    if (text === null) {
      if (line) {
        line.remove();
      }
      return;
    }
    if (!line) {
      line = document.createElement('p');
      line.id = 'note';
      line.setAttribute('role', 'status');
      ['pointerdown', 'pointerup'].forEach(function(type) {
        line.addEventListener(type, function(event) {
          event.stopPropagation();
        });
      });
      line.addEventListener('click', function() {
        if (line.action) {
          line.action();
        }
      });
      document.body.appendChild(line);
    }
    line.textContent = text;
    line.action = action || null;
  };
  // Where the program cannot run at all, the page says why instead of staying black.
  var cannotRun = function(why) {
    var canvas = document.getElementById('screen');
    if (canvas) {
      canvas.remove();
    }
    if (!document.getElementById('cannot-run')) {
      var line = document.createElement('p');
      line.id = 'cannot-run';
      line.className = 'message';
      line.setAttribute('role', 'alert');
      line.textContent = 'Oraculix cannot run in this browser: ' + why;
      document.body.appendChild(line);
    }
  };
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannotRun('it has no WebAssembly, or it is turned off.');
    return;
  }
  window.Module = {oraculixSkins: '@SKINS_MOUNT@', oraculixSkin: skin, oraculixSkinFor: wanted,
                   oraculixNote: note,
                   onAbort: function() {
                     cannotRun('WebAssembly is blocked here, or the program failed to load.');
                   }};
  // The skin of the screen asked for cannot be fetched (offline, and not kept from an earlier
  // visit): the page says so, where the program would show nothing.
  var missing = function() {
    note('This screen\'s skin (' + (screen || '240x320') + ') is not on this device yet: ' +
         'open the page once online. Tap to try again', function() {
      location.reload();
    });
  };
  window.addEventListener('error', function(event) {
    if (/skin-[a-z0-9_-]+\.data/.test(String(event.message))) {
      missing();
    }
  });
  // The program and the skin's data reach the browser compressed from any host, which need
  // not compress: the page fetches their .gz files and unpacks them as they arrive, the
  // program compiled while it streams in. A browser without DecompressionStream fetches the
  // files as they are.
  // A page of the kept site (the worker answers) reads the files as they are, from the worker.
  var kept = 'serviceWorker' in navigator && navigator.serviceWorker.controller !== null;
  var packed = !kept && typeof DecompressionStream === 'function' && typeof Response === 'function';
  // A host may send a .gz as it is, compress it once more, or send it with Content-Encoding:
  // gzip (which has the browser unpack it): what arrives is unpacked when it is still gzip.
  var unpacked = function(name, type) {
    return fetch(name).then(function(response) {
      if (!response.ok) {
        throw new Error(name + ': ' + response.status);
      }
      var reader = response.body.getReader();
      return reader.read().then(function(first) {
        var body = new ReadableStream({
          start: function(controller) {
            if (first.done) {
              controller.close();
            } else {
              controller.enqueue(first.value);
            }
          },
          pull: function(controller) {
            return reader.read().then(function(next) {
              if (next.done) {
                controller.close();
              } else {
                controller.enqueue(next.value);
              }
            });
          },
        });
        if (!first.done && first.value[0] === 0x1F && first.value[1] === 0x8B) {
          body = body.pipeThrough(new DecompressionStream('gzip'));
        }
        return new Response(body, {headers: {'Content-Type': type}});
      });
    });
  };
  var addScript = function(name, loaded) {
    var script = document.createElement('script');
    script.src = name;
    script.async = false;  // in the order added
    script.onload = loaded || null;
    if (name !== 'oraculix.js') {
      script.onerror = missing;
    }
    document.body.appendChild(script);
  };
  // The program is compiled from here on, as it streams in, while its script and the skin
  // still load: the instance is made from it once the script asks. (The page preloads the
  // .gz for a first visit; a page of the kept site reads the file as it is.)
  if (typeof WebAssembly.compileStreaming === 'function') {
    var compiled = WebAssembly.compileStreaming(
        packed ? unpacked('oraculix.wasm.gz', 'application/wasm') : fetch('oraculix.wasm'));
    compiled.catch(function() {});  // said when the script asks for the instance
    Module.instantiateWasm = function(imports, receive) {
      compiled.then(function(module) {
        return WebAssembly.instantiate(module, imports).then(function(instance) {
          receive(instance, module);
        });
      }).catch(function(error) {
        cannotRun('WebAssembly is blocked here, or the program failed to load (' + error + ').');
      });
      return {};
    };
  }
  if (packed) {
    // The program's start waits for the skin: each package's script, run once its data is
    // here, takes the data from getPreloadedPackage.
    var packageData = {};
    var waiting = packages.length;
    var startWaits = false;
    Module.preRun = [function() {
      if (waiting > 0) {
        startWaits = true;
        Module.addRunDependency('oraculix-skin');
      }
    }];
    Module.getPreloadedPackage = function(name) {
      return packageData[name] || null;
    };
    packages.forEach(function(name) {
      var preload = document.createElement('link');
      preload.rel = 'preload';
      preload.as = 'script';
      preload.href = name + '.js';
      document.head.appendChild(preload);
      unpacked(name + '.data.gz', 'application/octet-stream').then(function(response) {
        return response.arrayBuffer();
      }).then(function(bytes) {
        packageData[name + '.data'] = bytes;
        addScript(name + '.js', function() {
          waiting -= 1;
          if (waiting === 0 && startWaits) {
            Module.removeRunDependency('oraculix-skin');
          }
        });
      }, missing);
    });
    addScript('oraculix.js');
  } else {
    packages.forEach(function(name) {
      var data = document.createElement('link');
      data.rel = 'preload';
      data.as = 'fetch';
      data.crossOrigin = 'anonymous';
      data.href = name + '.data';
      document.head.appendChild(data);
      addScript(name + '.js');
    });
    addScript('oraculix.js');
  }
  if ('serviceWorker' in navigator) {
    // A new build took over from the one that started this page: its files are kept, and the
    // page shows them when the user chooses, never in the middle of an answer.
    var updated = false;
    var hadWorker = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (hadWorker && !updated) {
        updated = true;
        note('Updated; tap to restart', function() {
          location.reload();
        });
      }
      hadWorker = true;
    });
    navigator.serviceWorker.register('service-worker.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function(registration) {
      var keepNames = [];
      packages.forEach(function(name) {
        keepNames.push(name + '.js', name + '.data' + (packed ? '.gz' : ''));
      });
      registration.active.postMessage({keep: keepNames,
                                        unpacks: typeof DecompressionStream === 'function'});
    }).catch(function(error) {
      console.warn('oraculix: the page will not work offline: ' + error);
    });
  }
})();
