// The saves folder of the page lives in the browser's IndexedDB: mounted, and
// what the browser kept read in, before the game starts. The settings store
// writes it back after each save.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  var dir = '/saves';  // app/WebLoop.hpp
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    // Private windows may have no IndexedDB: the game plays on, its progress kept for this visit only.
    if (err) console.warn('settings: the saves kept in this browser could not be read (' + err + ')');
    removeRunDependency('saves');
  });
});
