// What a desktop gives the program through its environment, a page gives through its
// address and the browser (linked with --pre-js; done before any static object is built):
//  - ?screen=WIDTHxHEIGHT is HANDHELD_SCREEN;
//  - the browser's first language is the locale (LANG), as on a desktop;
//  - the user's own folder ($XDG_DATA_HOME/oraculix) lives in the browser's IndexedDB,
//    read before the program starts and written back file by file after each change.
// The skin's data package (start.js) puts its files where the device finds the installed skin.

// Set up as the script loads (preInit), so that reading the browser's storage runs while the
// program is fetched and compiled, not after.
Module['preInit'] = Module['preInit'] || [];
Module['preInit'].push(function() {
  var address = new URLSearchParams(typeof location === 'object' ? location.search : '');
  var screen = address.get('screen');
  if (screen !== null) {
    ENV['HANDHELD_SCREEN'] = screen;
  }

  var languages = typeof navigator === 'object'
      ? (navigator.languages && navigator.languages.length ? navigator.languages
                                                            : [navigator.language])
      : [];
  if (languages[0]) {
    // "de-DE" is the locale de_DE.
    ENV['LANG'] = String(languages[0]).replace(/-/g, '_') + '.UTF-8';
  }

  // The language the page shows is that of the last language file the program read: the
  // page's own language (<html lang>) follows it. A current.mui is the language whose file
  // it equals, among those of its folder and of the skin.
  var languageFile = null;
  var open = FS.open;
  FS.open = function(path, flags) {
    var stream = open.apply(FS, arguments);
    if (typeof path === 'string' && /\.mui$/i.test(path) && (typeof flags !== 'string' || flags === 'r')) {
      languageFile = stream.path || path;
    }
    return stream;
  };
  Module['oraculixLanguage'] = function() {
    if (!languageFile) {
      return null;
    }
    var own = /\/languages\/([a-z]{2,3})\.mui$/i.exec(languageFile);
    if (own) {
      return own[1].toLowerCase();
    }
    var bytes;
    try {
      bytes = FS.readFile(languageFile, {encoding: 'binary'});
    } catch (e) {
      return null;
    }
    var same = function(other) {
      return other.length === bytes.length && other.every(function(b, i) {
        return b === bytes[i];
      });
    };
    var folders = [PATH.dirname(languageFile) + '/languages'];
    var skins = Module['oraculixSkins'];
    if (skins) {
      folders.push(skins + '/' + Module['oraculixSkinFor'] + '/languages');
    }
    for (var f = 0; f < folders.length; f++) {
      var names;
      try {
        names = FS.readdir(folders[f]);
      } catch (e) {
        continue;
      }
      for (var n = 0; n < names.length; n++) {
        var code = /^([a-z]{2,3})\.mui$/i.exec(names[n]);
        try {
          if (code && same(FS.readFile(folders[f] + '/' + names[n], {encoding: 'binary'}))) {
            return code[1].toLowerCase();
          }
        } catch (e) {
        }
      }
    }
    return null;
  };

  // A site built for one skin shows it on every screen.
  var skins = Module['oraculixSkins'];
  if (skins && Module['oraculixSkinFor'] !== Module['oraculixSkin']) {
    FS.mkdirTree(skins);
    FS.symlink(skins + '/' + Module['oraculixSkin'], skins + '/' + Module['oraculixSkinFor']);
  }

  var user = '/user';
  ENV['XDG_DATA_HOME'] = user;
  FS.mkdir(user);
  if (typeof indexedDB !== 'object' || indexedDB === null) {
    return;  // the folder lasts as long as the page
  }
  // The folder is kept as IDBFS keeps a mounted folder (the database named after the folder,
  // an entry per file and folder by its path), so that folders kept by earlier builds are
  // read. It is written file by file, never as a whole: another tab of the site keeps its own
  // copy of the folder in its memory, and making the storage equal to one tab's copy would
  // take away the files the other wrote.
  var storeName = IDBFS.DB_STORE_NAME;
  var answerMs = 5000;  // a storage that does not answer by then is taken as none
  var retryMs = 5000;   // a write that failed is tried again after this, and at each change
  var say = function(line) {
    err('oraculix: ' + line);
  };
  var note = function(text) {
    if (Module['oraculixNote']) {
      Module['oraculixNote'](text);
    }
  };

  var db = null;
  var opening = null;  // callbacks waiting for the database
  var changed = {};    // paths changed since they were written
  var whole = false;   // every file to be written: what the storage held may be gone
  var laying = false;  // the folder read from the storage is being laid out

  var openStorage = function(callback) {
    if (db) {
      callback(null, db);
      return;
    }
    if (opening) {
      opening.push(callback);
      return;
    }
    opening = [callback];
    var finish = function(error, result) {
      if (opening) {
        var waiting = opening;
        opening = null;
        clearTimeout(timer);
        waiting.forEach(function(call) {
          call(error, result);
        });
      }
    };
    var timer = setTimeout(function() {
      finish('it does not answer');
    }, answerMs);
    var request;
    try {
      request = indexedDB.open(user, IDBFS.DB_VERSION);
    } catch (e) {
      finish(e.name || String(e));
      return;
    }
    request.onupgradeneeded = function() {
      var opened = request.result;
      var store = opened.objectStoreNames.contains(storeName)
          ? request.transaction.objectStore(storeName) : opened.createObjectStore(storeName);
      if (!store.indexNames.contains('timestamp')) {
        store.createIndex('timestamp', 'timestamp', {unique: false});
      }
    };
    request.onsuccess = function() {
      var opened = request.result;
      if (!opening) {
        opened.close();  // answered after the wait: opened again at the next write
        return;
      }
      // Closed under the page (the site's data cleared, another tab deleting it): opened
      // again, and written whole, since what it held may be gone.
      opened.onclose = opened.onversionchange = function() {
        opened.close();
        if (db === opened) {
          db = null;
          whole = true;
          writeBack();
        }
      };
      db = opened;
      finish(null, opened);
    };
    request.onerror = function(event) {
      event.preventDefault();
      finish(request.error ? request.error.name : 'it cannot be opened');
    };
  };

  // Lays the stored folder out in the program's files; a file changed here meanwhile is kept.
  var lay = function(entries) {
    laying = true;
    try {
      entries.sort(function(a, b) {
        return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0;
      }).forEach(function(pair) {
        var path = pair[0];
        var entry = pair[1];
        if (typeof path !== 'string' || path.indexOf(user + '/') !== 0 || changed[path] ||
            !entry || !entry['mode']) {
          return;
        }
        try {
          if (FS.isDir(entry['mode'])) {
            FS.mkdirTree(path);
          } else if (FS.isFile(entry['mode']) && entry['contents']) {
            FS.mkdirTree(PATH.dirname(path));
            try {
              FS.writeFile(path, entry['contents']);
            } catch (e) {
              // opened (emptied) but not written: no empty file in place of the kept one
              try {
                if (FS.isFile(FS.stat(path).mode)) {
                  FS.unlink(path);
                }
              } catch (ignored) {
              }
              throw e;
            }
          } else {
            return;
          }
          var time = new Date(entry['timestamp']).getTime();
          FS.utime(path, time, time);
        } catch (e) {
          // a file where the folder has a folder, or the other way round: the folder's wins
        }
      });
    } finally {
      laying = false;
    }
  };

  // The files' data is written through the program's memory, which exists only once the
  // program is compiled: a folder read before then is laid out when it exists (the runtime says
  // so as the compiling's dependency is removed, before the program starts). Laid out before,
  // every file would be left empty.
  var heapWaiting = [];
  var heapReady = function() {
    return typeof HEAP8 !== 'undefined' && !!HEAP8;
  };
  var whenHeap = function(call) {
    if (heapReady()) {
      call();
      return;
    }
    if (heapWaiting.length === 0) {
      var monitor = Module['monitorRunDependencies'];
      Module['monitorRunDependencies'] = function(left) {
        if (heapReady() && heapWaiting.length > 0) {
          Module['monitorRunDependencies'] = monitor;
          var calls = heapWaiting;
          heapWaiting = [];
          calls.forEach(function(waiting) {
            waiting();
          });
        }
        if (monitor) {
          monitor(left);
        }
      };
    }
    heapWaiting.push(call);
  };

  var readFolder = function(done) {
    openStorage(function(error, opened) {
      if (error) {
        done(error);
        return;
      }
      var request;
      try {
        request = opened.transaction([storeName], 'readonly').objectStore(storeName).openCursor();
      } catch (e) {
        done(e.name || String(e));
        return;
      }
      var entries = [];
      request.onsuccess = function() {
        var cursor = request.result;
        if (cursor) {
          entries.push([cursor.key, cursor.value]);
          cursor.continue();
        } else {
          whenHeap(function() {
            lay(entries);
            done(null, entries.length);
          });
        }
      };
      request.onerror = function(event) {
        event.preventDefault();
        done(request.error ? request.error.name : 'it cannot be read');
      };
    });
  };

  // What the storage keeps of a path: null for a path that is not there.
  var entryOf = function(path) {
    var stat;
    try {
      stat = FS.stat(path);
    } catch (e) {
      return null;
    }
    if (FS.isDir(stat.mode)) {
      return {'timestamp': stat.mtime, 'mode': stat.mode};
    }
    if (FS.isFile(stat.mode)) {
      return {'timestamp': stat.mtime, 'mode': stat.mode, 'contents': FS.readFile(path)};
    }
    return null;
  };
  var within = function(path, list) {
    var stat;
    try {
      stat = FS.stat(path);
    } catch (e) {
      return list;
    }
    if (FS.isDir(stat.mode)) {
      FS.readdir(path).forEach(function(name) {
        if (name !== '.' && name !== '..') {
          list.push(path + '/' + name);
          within(path + '/' + name, list);
        }
      });
    }
    return list;
  };

  // Opening the browser's storage costs a first visit tens of milliseconds: the program waits
  // for it only when the site's local storage says the folder holds something. Otherwise it is
  // read meanwhile, and a folder found full (the mark lost) is read in time for the next start.
  var mark = 'oraculix-user-folder';
  var marked = function() {
    try {
      return localStorage.getItem(mark) === 'kept';
    } catch (e) {
      return true;  // no local storage to tell: wait
    }
  };
  var setMark = function() {
    try {
      localStorage.setItem(mark, 'kept');
    } catch (e) {
    }
  };
  var waiting = marked();
  var read = false;
  if (waiting) {
    addRunDependency(mark);
  }
  readFolder(function(error, count) {
    if (error) {
      say('cannot read your own folder from the browser\'s storage (' + error + '); starting without it.');
      if (waiting) {
        note('Your saved settings could not be read from the browser\'s storage');
      }
    } else if (count > 0) {
      setMark();
    }
    read = true;
    if (waiting) {
      removeRunDependency(mark);
    }
    if (again) {
      again = false;
      writeBack();
    }
  });

  // Written back after each change, one write-back at a time, never before the folder was
  // read (a file written before would be laid over by the stored one). A write that fails
  // (the storage full, gone, or not answering) is said once, in the console and in the page,
  // and the changes are kept and written when the storage takes them again.
  var writing = false;
  var again = false;
  var failing = null;
  var retry = null;
  var writeBack = function(reopened) {
    setMark();
    if (writing || !read) {
      again = true;
      return;
    }
    var paths = Object.keys(changed);
    if (whole) {
      within(user, []).forEach(function(path) {
        if (!changed[path]) {
          paths.push(path);
        }
      });
    }
    if (paths.length === 0) {
      return;
    }
    var wasWhole = whole;
    changed = {};
    whole = false;
    writing = true;
    var fail = function(why) {
      writing = false;
      paths.forEach(function(path) {
        changed[path] = true;
      });
      whole = whole || wasWhole;
      if (!failing) {
        say('cannot keep your own folder in the browser\'s storage (' + why + '); your ' +
            'changes are kept while the page is open, and saved when the storage takes them.');
        note(why === 'QuotaExceededError' ? 'Not saved: the browser\'s storage is full'
                                          : 'Not saved: the browser\'s storage is not available');
      }
      failing = why;
      if (retry === null) {
        retry = setTimeout(function() {
          retry = null;
          writeBack();
        }, retryMs);
      }
    };
    openStorage(function(error, opened) {
      if (error) {
        fail(error);
        return;
      }
      var transaction;
      try {
        transaction = opened.transaction([storeName], 'readwrite');
      } catch (e) {
        if (!reopened) {
          // A connection closed under the page: the storage may have been cleared.
          db = null;
          writing = false;
          paths.forEach(function(path) {
            changed[path] = true;
          });
          whole = true;
          writeBack(true);
          return;
        }
        fail(e.name || String(e));
        return;
      }
      try {
        var store = transaction.objectStore(storeName);
        paths.sort().forEach(function(path) {
          var entry = entryOf(path);
          if (entry) {
            store.put(entry, path);
          } else {
            store.delete(path);
          }
        });
      } catch (e) {
        try {
          transaction.abort();
        } catch (ignored) {
        }
        fail(e.name || String(e));
        return;
      }
      transaction.oncomplete = function() {
        writing = false;
        if (failing) {
          failing = null;
          say('your own folder is kept in the browser\'s storage again.');
          note(null);
        }
        if (again) {
          again = false;
          writeBack();
        }
      };
      transaction.onabort = function() {
        fail(transaction.error ? transaction.error.name : 'AbortError');
      };
    });
  };
  var inUserFolder = function(path) {
    return typeof path === 'string' && path.indexOf(user + '/') === 0;
  };
  var change = function(path) {
    if (!laying && inUserFolder(path)) {
      changed[path] = true;
      within(path, []).forEach(function(inside) {
        changed[inside] = true;
      });
      writeBack();
    }
  };
  var close = FS.close;
  FS.close = function(stream) {
    var result = close.apply(FS, arguments);
    if ((stream.flags & 3) !== 0) {  // opened for writing
      change(PATH_FS.resolve(stream.path));
    }
    return result;
  };
  ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function(name) {
    var original = FS[name];
    FS[name] = function(path) {
      var result = original.apply(FS, arguments);
      change(PATH_FS.resolve(path));
      if (name === 'rename') {
        change(PATH_FS.resolve(arguments[1]));
      }
      return result;
    };
  });
});
