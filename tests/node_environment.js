// Under Node, the tests see the environment they were started with (ctest sets some of it),
// as they do on the host; Emscripten's own environment holds only its defaults.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  Object.assign(ENV, process.env);
});
