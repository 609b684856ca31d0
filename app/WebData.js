// What the page puts in its in-memory folders before the game starts (the
// content of index.data, the saves and the rasters kept in the browser) goes in
// once the module's memory is there: emscripten's MEMFS checks each write against
// the heap, and a write before the module's instance has come throws, which
// leaves the start waiting for ever. The browser's answers come in any order
// (a database quicker than the module's compiling), so each write waits for the
// memory, and the start waits for the writes.
//
// The content: emscripten's loader leaves it to the runtime's pre-run, which
// comes only once every other start dependency is met (the saves and the kept
// rasters among them), and makes some 500 files one after another on the way to
// the first frame. Here they are made as soon as the memory is there, while the
// start waits for the rest.
(function () {
  var waiting = [];
  Module['tidyWhenMemory'] = function (fn) {
    if (Module['HEAP8']) return fn();
    if (!waiting.length) addRunDependency('memory');
    waiting.push(fn);
  };
  // The runtime counts its dependency on the instance down as the memory comes;
  // what waited goes right after, outside the runtime's count.
  var before = Module['monitorRunDependencies'];
  Module['monitorRunDependencies'] = function () {
    if (before) before.apply(this, arguments);
    if (!waiting.length || !Module['HEAP8']) return;
    var now = waiting;
    waiting = [];
    Promise.resolve().then(function () {
      now.forEach(function (fn) { fn(); });
      removeRunDependency('memory');
    });
  };

  Module['preInit'] = [].concat(Module['preInit'] || []);
  Module['preInit'].push(function () {
    var later = [];
    [].concat(Module['preRun'] || []).forEach(function (f) {
      // The loader's own step (it holds the start until its files are made);
      // anything else keeps its place.
      if (typeof f === 'function' && f.name === 'runWithFS') Module['tidyWhenMemory'](f);
      else later.push(f);
    });
    Module['preRun'] = later;
  });
})();
