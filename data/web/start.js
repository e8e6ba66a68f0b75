// Starts the program in the page (index.html holds this script): the data package of the skin
// for the screen asked for (?screen=480x640 is the VGA skin's), then the program, which reads
// it before it starts. The service worker keeps the whole page for use offline.
(function() {
  'use strict';
  var skins = @SKINS_JSON@;
  var screen = new URLSearchParams(location.search).get('screen');
  var wanted = screen === '480x640' ? 'vga' : 'default';
  var skin = skins.indexOf(wanted) >= 0 ? wanted : 'default';
  window.Module = {oraculixSkins: '@SKINS_MOUNT@', oraculixSkin: skin, oraculixSkinFor: wanted};
  var data = document.createElement('link');
  data.rel = 'preload';
  data.as = 'fetch';
  data.crossOrigin = 'anonymous';
  data.href = 'skin-' + skin + '.data';
  document.head.appendChild(data);
  ['skin-' + skin + '.js', 'oraculix.js'].forEach(function(name) {
    var script = document.createElement('script');
    script.src = name;
    script.async = false;  // in this order
    document.body.appendChild(script);
  });
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function(registration) {
      registration.active.postMessage({keep: ['skin-' + skin + '.js', 'skin-' + skin + '.data']});
    }).catch(function(error) {
      console.warn('oraculix: the page will not work offline: ' + error);
    });
  }
})();
