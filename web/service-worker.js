// Keeps every file of the page, so that it starts offline and as an installed app. The
// version names a digest of those files: a changed site is a new worker, which keeps the new
// files and drops the old ones.
'use strict';
var CACHE = 'oraculix-@VERSION@-@DIGEST@';
var FILES = [@FILES@];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES);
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

// The page's own files from the cache (the page whatever its query, ?screen=...), anything
// else from the network.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(request, {ignoreSearch: true});
  }).then(function(kept) {
    return kept || fetch(request);
  }));
});
