// What a desktop gives the program through its environment, a page gives through its
// address and the browser (linked with --pre-js; done before any static object is built):
//  - ?screen=WIDTHxHEIGHT is HANDHELD_SCREEN;
//  - the browser's first language is the locale (LANG), as on a desktop;
//  - the user's own folder ($XDG_DATA_HOME/oraculix) lives in the browser's IndexedDB,
//    read before the program starts and written back after each change.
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
  FS.mount(IDBFS, {}, user);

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
  FS.syncfs(true, function(error) {
    if (error) {
      err('oraculix: cannot read your own folder from the browser\'s storage; starting without it.');
    } else if (FS.readdir(user).length > 2) {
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
  // read (which would take away from the storage what it has not read yet).
  var writing = false;
  var again = false;
  var writeBack = function() {
    setMark();
    if (writing || !read) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function(error) {
      writing = false;
      if (error) {
        err('oraculix: cannot keep your own folder in the browser\'s storage.');
      }
      if (again) {
        again = false;
        writeBack();
      }
    });
  };
  var inUserFolder = function(path) {
    return typeof path === 'string' && (path === user || path.indexOf(user + '/') === 0);
  };
  var close = FS.close;
  FS.close = function(stream) {
    var result = close.apply(FS, arguments);
    if ((stream.flags & 3) !== 0 && inUserFolder(stream.path)) {  // opened for writing
      writeBack();
    }
    return result;
  };
  ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function(name) {
    var change = FS[name];
    FS[name] = function(path) {
      var result = change.apply(FS, arguments);
      if (inUserFolder(PATH_FS.resolve(path)) ||
          (name === 'rename' && inUserFolder(PATH_FS.resolve(arguments[1])))) {
        writeBack();
      }
      return result;
    };
  });
});
