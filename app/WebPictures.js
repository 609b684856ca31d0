// The rasters of the first frame, kept in the browser between visits. The game
// draws its SVG pictures at the size they are shown, and for the first frame
// (a full-screen backdrop among them) that is most of what a start costs. The
// page's cache folder is in memory (app/PlatformChoice.hpp): what the first
// frame read or made there is kept in IndexedDB once it is drawn (a Blob a file),
// read back by the page's head as the next start begins (web/shell.html) and put
// back in the folder, where the game finds it as a cache file
// (engine/sdl/SdlTextures.cpp checks each one whole before it uses it). Only the
// first frame's: later pictures are made as they come, and nothing is kept in
// memory past the first frame.
(function () {
  var DIR = '/cache/pictures';  // kWebCacheDir + the platform's "pictures"
  var DB = 'tidy-rooms-pictures';  // read by the page's head too (web/shell.html)
  var STORE = 'first-frame';
  // A cap on what a start reads back: a screen of pixels at a pixel ratio of 2 is
  // a few of these, and a bigger record is not worth the wait at the start.
  var MAX_BYTES = 64 << 20;
  // How long the start waits for the rasters once everything else is there (ms).
  var LATE_MS = 100;
  var NAME = /^[0-9a-f]{16}-\d+x\d+\.raw$/;
  var kept = {};  // name -> the file's node, as put back at the start
  var keptAsArrays = false;

  function openDb(done) {
    var req;
    try {
      req = indexedDB.open(DB, 1);
    } catch (e) {
      done(null);
      return;
    }
    req.onupgradeneeded = function () { req.result.createObjectStore(STORE); };
    req.onsuccess = function () { done(req.result); };
    req.onerror = function () { done(null); };
    req.onblocked = function () { done(null); };
  }

  Module['preInit'] = [].concat(Module['preInit'] || []);
  Module['preInit'].push(function () {
    // Read by the page's head (web/shell.html) as the page began.
    var read = window['tidyKeptPictures'];
    if (!read || typeof read.then !== 'function') return;
    addRunDependency('pictures');
    var settled = false;
    var settle = function () {
      if (settled) return;
      settled = true;
      removeRunDependency('pictures');
    };
    // The start waits for the rasters while the module and the data are on their
    // way, and a little longer (made again, the splash's cost a start some 150 ms):
    // a browser slow to answer (a write of a start just closed still going on,
    // say) costs the rasters, never more than that wait.
    var before = Module['monitorRunDependencies'];
    Module['monitorRunDependencies'] = function (left) {
      if (before) before.apply(this, arguments);
      if (left === 1 && !settled) setTimeout(settle, LATE_MS);
    };
    read.then(function (found) {
      if (settled || !found) return settle();
      // Files only once the module's memory is there (app/WebData.js).
      Module['tidyWhenMemory'](function () {
        if (settled) return;
        keptAsArrays = found.arrays;  // an older page's: kept again as Blobs
        var names = Object.keys(found.files).filter(function (name) { return NAME.test(name); });
        FS.mkdirTree(DIR);
        names.forEach(function (name) {
          FS.writeFile(DIR + '/' + name, found.files[name], { canOwn: true });
          kept[name] = FS.stat(DIR + '/' + name).ino;
        });
        console.log('pictures: ' + names.length + ' of the first frame kept from the last visit');
        settle();
      });
    }, settle);
  });

  // After the first frame: the game keeps only what it used and writes no more;
  // what changed goes to the database, and the folder empties.
  function keepFirstFrame() {
    if (!Module['_tidy_first_frame_drawn']) return;
    try {
      Module['_tidy_first_frame_drawn']();
    } catch (e) {
      return;  // the game has ended
    }
    var names = [];
    try {
      names = FS.readdir(DIR).filter(function (n) { return NAME.test(n); });
    } catch (e) {
      return;  // nothing drawn from the folder
    }
    // The same files as put back, none written again (a damaged one is made anew
    // under its name, as a new file): nothing to keep.
    var bytes = 0;
    var same = names.length === Object.keys(kept).length && !keptAsArrays;
    names.forEach(function (name) {
      var st = FS.stat(DIR + '/' + name);
      bytes += st.size;
      if (kept[name] !== st.ino) same = false;
    });
    var files = {};
    var keep = !same && bytes <= MAX_BYTES && typeof indexedDB !== 'undefined';
    names.forEach(function (name) {
      if (keep) files[name] = new Blob([FS.readFile(DIR + '/' + name)]);
      FS.unlink(DIR + '/' + name);
    });
    if (!keep) return;
    openDb(function (db) {
      if (!db) return;
      try {
        var tx = db.transaction(STORE, 'readwrite');
        tx.objectStore(STORE).put(files, 'files');
        tx.oncomplete = tx.onerror = tx.onabort = function () { db.close(); };
      } catch (e) {
        db.close();
      }
    });
  }

  var drawn = false;
  var before = Module['postMainLoop'];
  Module['postMainLoop'] = function () {
    if (before) before.apply(this, arguments);
    if (drawn) return;
    drawn = true;
    setTimeout(keepFirstFrame, 0);
  };
})();
