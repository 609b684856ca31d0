// The saves folder of the page lives in the browser's IndexedDB: mounted, and
// what the browser kept read in, before the game starts. The settings store
// writes it back after each save (engine/SettingsStore.cpp), and the page saves
// once more when it is hidden or goes away.
//
// One tab owns the saves, as one game owns a data folder natively: it holds the
// Web Lock "tidy-rooms-saves" for as long as it is open. A tab that finds the
// lock taken plays on with the saves as they were, and its store writes nothing
// (Module.tidySavesHeldElsewhere, read by app/App.cpp).
//
// Asked for as the script runs (preInit), not once the module is ready: the
// browser reads the database and decides the lock while the module compiles.
Module['preInit'] = [].concat(Module['preInit'] || []);
Module['preInit'].push(function () {
  var dir = '/saves';  // app/WebLoop.hpp
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('saves');
  // The saves are read while the module compiles, and each goes into its file once
  // the module's memory is there (app/WebData.js).
  var store = IDBFS.storeLocalEntry;
  if (typeof store === 'function') {
    IDBFS.storeLocalEntry = function (path, entry, done) {
      Module['tidyWhenMemory'](function () { store(path, entry, done); });
    };
  }
  var read = function () {
    var answered = false;
    FS.syncfs(true, function (err) {
      // Private windows may have no IndexedDB: the game plays on, its progress kept for this visit only.
      if (err) console.warn('settings: the saves kept in this browser could not be read (' + err + ')');
      // A file that fails to go in once the database is done is said, and counted once.
      if (answered) return;
      answered = true;
      removeRunDependency('saves');
    });
  };
  // The database as the page's head opened it (web/shell.html), if it is the one
  // IDBFS would open: otherwise IDBFS opens its own.
  var opened = window['tidySavesDb'];
  if (opened && typeof opened.then === 'function') {
    opened.then(function (db) {
      if (db && db.name === dir && !IDBFS.dbs[dir] && db.version === IDBFS.DB_VERSION &&
          db.objectStoreNames.contains(IDBFS.DB_STORE_NAME))
        IDBFS.dbs[dir] = db;
      else if (db)
        db.close();
      read();
    }, read);
  } else {
    read();
  }

  if (!navigator.locks) return;  // older browsers: no way to tell, each tab keeps its own
  addRunDependency('saves-owner');
  var decided = false;
  var decide = function (owner) {
    if (decided) return;
    decided = true;
    Module['tidySavesHeldElsewhere'] = !owner;
    removeRunDependency('saves-owner');
  };
  navigator.locks.request('tidy-rooms-saves', { ifAvailable: true }, function (lock) {
    decide(!!lock);
    // Held until the page goes.
    return lock ? new Promise(function () {}) : null;
  }).catch(function (e) {
    console.warn('settings: cannot tell whether another tab has the saves (' + e + ')');
    decide(true);
  });
});

// A hidden page may get no frame again (a tablet locked, the app switched away,
// the tab closed); pagehide is its last word. Each time the store saves what is
// unsaved and the files go to the browser's database.
(function () {
  var saveNow = function () {
    if (!Module['calledRun'] || !Module['_tidy_save_now']) return;
    try {
      Module['_tidy_save_now']();
    } catch (e) {
      // The game has ended, and saved as it ended.
    }
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') saveNow();
  });
  window.addEventListener('pagehide', saveNow);
})();
