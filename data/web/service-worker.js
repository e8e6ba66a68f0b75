// Keeps every file of the page, so that it starts offline and as an installed app. The
// version names a digest of those files: a changed site is a new worker, which keeps the new
// files and drops the old ones.
'use strict';
var CACHE = 'oraculix-@VERSION@-@DIGEST@';
// Kept at once; the other files of the site when the page uses them.
var FILES = [@FILES@];
var SITE_FILES = [@SITE_FILES@];

// Filled from the server, never from the browser's own cache: a server that sends Last-Modified
// without Cache-Control lets that cache keep the old files of a site for hours after a new one
// is there, and a new worker would keep those.
function fetchNew(name) {
  return fetch(new Request(name, {cache: 'no-cache'}));
}

function keep(cache, names) {
  return Promise.all(names.map(function(name) {
    return fetchNew(name).then(function(response) {
      if (!response.ok) {
        throw new TypeError(name + ': ' + response.status);
      }
      return cache.put(name, response);
    });
  }));
}

function siteFile(url) {
  var name = url.pathname.slice(self.registration.scope.length - self.location.origin.length);
  return SITE_FILES.indexOf(name === '' ? './' : name) >= 0 ? name || './' : null;
}

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return keep(cache, FILES);
  }).then(function() {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf('oraculix-') === 0 && name !== CACHE;
    }).map(function(name) {
      return caches.delete(name);
    }));
  }).then(function() {
    return self.clients.claim();
  }));
});

// The page names the files it loaded before the worker took it over (the skin of its screen);
// then the other files of the site are kept too, in the background, so that the page started
// offline (an installed app) may show any screen. One that cannot be fetched now is tried at
// the next start.
self.addEventListener('message', function(event) {
  var names = (event.data && event.data.keep) || [];
  var known = names.filter(function(name) {
    return SITE_FILES.indexOf(name) >= 0;
  });
  // A browser that unpacks the .gz files needs only those (the files as they are are unpacked
  // here); one that cannot, the files as they are.
  var packed = Boolean(event.data && event.data.unpacks) && typeof DecompressionStream === 'function';
  var used = SITE_FILES.filter(function(name) {
    return packed ? SITE_FILES.indexOf(name + '.gz') < 0 : !/\.gz$/.test(name);
  });
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return keep(cache, known).catch(function() {}).then(function() {
      return Promise.all(used.map(function(name) {
        return cache.match(name).then(function(kept) {
          return kept || keep(cache, [name]).catch(function() {});
        });
      })).then(function() {
        return Promise.all(SITE_FILES.map(function(name) {
          return cache.match(name).then(function(kept) {
            return kept || unpackedFrom(cache, name);
          });
        }));
      });
    });
  }));
});

// A file the site also has as FILE.gz, unpacked from the kept .gz: a page started from the
// kept site reads the files as they are (the browser keeps the compiled program of those),
// without fetching them again.
var TYPES = {wasm: 'application/wasm', data: 'application/octet-stream'};
function unpackedFrom(cache, name) {
  if (typeof DecompressionStream !== 'function' || SITE_FILES.indexOf(name + '.gz') < 0) {
    return Promise.resolve(null);
  }
  return cache.match(name + '.gz').then(function(packed) {
    if (!packed) {
      return null;
    }
    var type = TYPES[name.split('.').pop()] || 'application/octet-stream';
    var response = new Response(packed.body.pipeThrough(new DecompressionStream('gzip')),
                                {headers: {'Content-Type': type}});
    return cache.put(name, response).then(function() {
      return cache.match(name);
    });
  }).catch(function() {
    return null;
  });
}

// The site's files from the cache (the page whatever its query, ?screen=...), kept when first
// fetched; anything else from the network.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin || !siteFile(url)) {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, {ignoreSearch: true}).then(function(kept) {
      return kept || unpackedFrom(cache, siteFile(url));
    }).then(function(kept) {
      return kept || fetch(request).then(function(response) {
        if (response.ok) {
          cache.put(url.origin + url.pathname, response.clone());
        }
        return response;
      });
    });
  }));
});
