// The rasters of the first frame, kept in the browser between visits. The game
// draws its SVG pictures at the size they are shown, and for the first frame
// (a full-screen backdrop among them) that is most of what a start costs. The
// page's cache folder is in memory (app/PlatformChoice.hpp): what the first
// frame read or made there is kept in IndexedDB once it is drawn, and put back
// in the folder before the next start, where the game finds it as a cache file
// (engine/sdl/SdlTextures.cpp checks each one whole before it uses it). Only the
// first frame's: later pictures are made as they come, and nothing is kept in
// memory past the first frame.
(function () {
  var DIR = '/cache/pictures';  // kWebCacheDir + the platform's "pictures"
  var DB = 'tidy-rooms-pictures';
  var STORE = 'first-frame';
  // A cap on what a start reads back: a screen of pixels at a pixel ratio of 2 is
  // a few of these, and a bigger record is not worth the wait at the start.
  var MAX_BYTES = 64 << 20;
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
    if (typeof indexedDB === 'undefined') return;
    addRunDependency('pictures');
    var settled = false;
    var settle = function () {
      if (settled) return;
      settled = true;
      removeRunDependency('pictures');
    };
    // The start waits for the rasters only while the module and the data are on
    // their way: a browser slow to answer (a write of a start just closed still
    // going on, say) costs the rasters, never the start.
    var before = Module['monitorRunDependencies'];
    Module['monitorRunDependencies'] = function (left) {
      if (before) before.apply(this, arguments);
      if (left === 1 && !settled) setTimeout(settle, 0);
    };
    // Each file is a Blob: the database hands over a Blob at once and its bytes
    // come while the module compiles, where a typed array is copied out of the
    // database on this thread (some 20 ms for a screen's rasters).
    var put = function (files) {
      if (settled) return;
      FS.mkdirTree(DIR);
      Object.keys(files).forEach(function (name) {
        FS.writeFile(DIR + '/' + name, files[name], { canOwn: true });
        kept[name] = FS.stat(DIR + '/' + name).ino;
      });
      console.log('pictures: ' + Object.keys(kept).length + ' of the first frame kept from the last visit');
    };
    openDb(function (db) {
      if (!db) return settle();
      try {
        var get = db.transaction(STORE, 'readonly').objectStore(STORE).get('files');
        get.onsuccess = function () {
          var files = get.result;
          db.close();
          if (settled || !files || typeof files !== 'object') return settle();
          var names = Object.keys(files).filter(function (name) {
            var f = files[name];
            if (f instanceof Uint8Array) keptAsArrays = true;  // an older page's: kept again as Blobs
            return NAME.test(name) && (f instanceof Blob || f instanceof Uint8Array);
          });
          Promise.all(names.map(function (name) {
            var f = files[name];
            if (!(f instanceof Blob)) return f;
            // Blob.arrayBuffer is younger than some tablets' browsers.
            var buffer = f.arrayBuffer ? f.arrayBuffer() : new Response(f).arrayBuffer();
            return buffer.then(function (b) { return new Uint8Array(b); });
          })).then(function (bytes) {
            var read = {};
            names.forEach(function (name, i) { read[name] = bytes[i]; });
            put(read);
            settle();
          }, settle);
        };
        get.onerror = function () {
          db.close();
          settle();
        };
      } catch (e) {
        db.close();
        settle();
      }
    });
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
