// Mounts the documents folder from IndexedDB before main runs, so the saved record is there when
// the game loads it. A browser without IndexedDB (or one that refuses it) leaves an empty folder,
// and the game starts from its shipped defaults.
//
// Several tabs share one IndexedDB: every read and write of it runs under one Web Lock
// (navigator.locks; without it, unlocked), as the desktop's saves run under flock. An entry that is
// not a whole file or folder (not an object, a missing or wrong-typed field) is kept aside under
// "<name>.unread" (".unread.2", ...) as the desktop keeps an unreadable record, so it neither
// stops a load nor a later save.
var FlindleStore = (Module['flindleStore'] = {
  directory: Module['documentsDirectory'] || '/documents',
  // What IndexedDB held of each path when this tab last read or wrote it: its time (milliseconds),
  // and a file's bytes.
  seen: {},
  synced: {},
  locked: function (task) {
    var run = function () {
      return Promise.resolve()
        .then(task)
        .catch(function () {});
    };
    if (navigator.locks && navigator.locks.request)
      return navigator.locks.request('flindle-documents:' + FlindleStore.directory, run).catch(function () {});
    return run();
  },
  database: function () {
    return new Promise(function (resolve, reject) {
      IDBFS.getDB(FlindleStore.directory, function (error, db) {
        if (error) reject(error);
        else resolve(db);
      });
    });
  },
  isWhole: function (entry) {
    if (!entry || typeof entry !== 'object') return false;
    if (!(entry.timestamp instanceof Date) || !isFinite(entry.timestamp.getTime())) return false;
    if (typeof entry.mode !== 'number') return false;
    if (FS.isDir(entry.mode)) return true;
    // IDBFS itself stores a file's bytes as whichever typed array its memory gave (an Int8Array).
    var contents = entry.contents;
    return FS.isFile(entry.mode) && ArrayBuffer.isView(contents) && !(contents instanceof DataView);
  },
  // Whatever bytes a damaged entry holds, so that nothing of it is lost.
  bytesOf: function (entry) {
    var contents = entry && typeof entry === 'object' ? entry.contents : entry;
    if (contents instanceof Uint8Array) return contents;
    if (ArrayBuffer.isView(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    var text;
    try {
      text = typeof contents === 'string' ? contents : JSON.stringify(entry);
    } catch (error) {
      text = String(entry);
    }
    return new TextEncoder().encode(text === undefined ? String(entry) : text);
  },
  // Walks every entry: damaged ones are kept aside, whole ones are returned (path -> entry).
  review: function (db) {
    return new Promise(function (resolve) {
      var whole = {};
      var damaged = [];
      var keys = {};
      var transaction = db.transaction(['FILE_DATA'], 'readwrite');
      var store = transaction.objectStore('FILE_DATA');
      store.openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) {
          damaged.forEach(function (item) {
            var base =
              typeof item.key === 'string' && item.key.indexOf(FlindleStore.directory + '/') === 0
                ? item.key
                : FlindleStore.directory + '/entry';
            var aside = base + '.unread';
            for (var n = 2; keys[aside]; ++n) aside = base + '.unread.' + n;
            keys[aside] = true;
            var entry = { timestamp: new Date(), mode: 33206, contents: FlindleStore.bytesOf(item.value) };
            store.put(entry, aside);
            store.delete(item.key);
            whole[aside] = entry;
          });
          return;
        }
        keys[cursor.key] = true;
        if (FlindleStore.isWhole(cursor.value)) whole[cursor.key] = cursor.value;
        else damaged.push({ key: cursor.key, value: cursor.value });
        cursor.continue();
      };
      transaction.oncomplete = function () {
        resolve(whole);
      };
      transaction.onabort = transaction.onerror = function (event) {
        if (event && event.preventDefault) event.preventDefault();
        resolve({});
      };
    });
  },
  remember: function (entries) {
    Object.keys(entries).forEach(function (path) {
      FlindleStore.seen[path] = entries[path].timestamp.getTime();
      FlindleStore.synced[path] = entries[path].contents;
    });
  },
  syncfs: function (populate) {
    return new Promise(function (resolve) {
      FS.syncfs(populate, function () {
        resolve();
      });
    });
  },
});

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var directory = FlindleStore.directory;
  FS.mkdirTree(directory);
  try {
    FS.mount(IDBFS, {}, directory);
  } catch (error) {
    return;
  }
  addRunDependency('documents');
  FlindleStore.locked(function () {
    return FlindleStore.database()
      .then(FlindleStore.review)
      .then(function (whole) {
        FlindleStore.remember(whole);
        return FlindleStore.syncfs(true);
      });
  }).then(function () {
    removeRunDependency('documents');
  });
});
