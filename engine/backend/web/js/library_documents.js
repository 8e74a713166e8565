// Writes the documents folder back to IndexedDB. The game calls this after a save has been renamed
// into place, so a sync only ever carries whole files; IDBFS writes every change of one sync in one
// IndexedDB transaction, so an interrupted sync leaves the old or the new record, never a mix.
// Syncs never overlap: a request during a sync runs once more after it.
//
// Under the documents lock (documents_mount.js), a file another tab wrote since this tab last read
// it is taken first; where this tab had changed that file too, it is queued as replaced, with what
// IndexedDB held of it when this tab last read it. The program takes the queue in its own step
// (flindle_web_replaced_document_sizes, flindle_web_take_replaced_document) and saves over the
// record there, adding this tab's launches to the count the other tab left; nothing here calls
// into the program.
mergeInto(LibraryManager.library, {
  $FlindleDocuments: {
    syncing: false,
    again: false,
    completed: 0,
    replaced: [],
    // Takes the files other tabs wrote, queueing those that had changed here too.
    takeOthers: function () {
      var store = Module['flindleStore'];
      return store
        .database()
        .then(store.review)
        .then(function (whole) {
          Object.keys(whole).forEach(function (path) {
            var entry = whole[path];
            var time = entry.timestamp.getTime();
            if (store.seen[path] === time || !FS.isFile(entry.mode)) return;
            var local = null;
            try {
              local = FS.stat(path).mtime.getTime();
            } catch (error) {}
            var synced = store.synced[path];
            try {
              FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
              FS.writeFile(path, entry.contents);
              FS.utime(path, time, time);
            } catch (error) {
              return;
            }
            if (local !== null && local !== store.seen[path])
              FlindleDocuments.replaced.push({
                path: new TextEncoder().encode(path),
                synced: synced ? new Uint8Array(synced.buffer, synced.byteOffset, synced.byteLength) : new Uint8Array(0),
              });
            store.seen[path] = time;
            store.synced[path] = entry.contents;
          });
        });
    },
    sync: function () {
      if (FlindleDocuments.syncing) {
        FlindleDocuments.again = true;
        return;
      }
      FlindleDocuments.syncing = true;
      var store = Module['flindleStore'];
      store
        .locked(function () {
          return FlindleDocuments.takeOthers()
            .then(function () {
              return store.syncfs(false);
            })
            .then(store.database)
            .then(store.review)
            .then(store.remember);
        })
        .then(function () {
          FlindleDocuments.syncing = false;
          FlindleDocuments.completed++;
          Module['documentsSynced'] = FlindleDocuments.completed;
          if (FlindleDocuments.again) {
            FlindleDocuments.again = false;
            FlindleDocuments.sync();
          }
        });
    },
  },
  flindle_web_persist_documents__deps: ['$FlindleDocuments', '$FS'],
  flindle_web_persist_documents: function () {
    FlindleDocuments.sync();
  },
  // 1 when a replaced file is queued, with the byte sizes of its path and of what was synced of it.
  flindle_web_replaced_document_sizes__deps: ['$FlindleDocuments'],
  flindle_web_replaced_document_sizes: function (sizes) {
    var first = FlindleDocuments.replaced[0];
    if (!first) return 0;
    HEAP32[sizes >> 2] = first.path.length;
    HEAP32[(sizes >> 2) + 1] = first.synced.length;
    return 1;
  },
  // Copies the first queued one out and forgets it.
  flindle_web_take_replaced_document__deps: ['$FlindleDocuments'],
  flindle_web_take_replaced_document: function (path, synced) {
    var first = FlindleDocuments.replaced.shift();
    if (!first) return;
    HEAPU8.set(first.path, path);
    HEAPU8.set(first.synced, synced);
  },
});
