// Writes the documents folder back to IndexedDB. The game calls this after a save has been renamed
// into place, so a sync only ever carries whole files; IDBFS writes every change of one sync in one
// IndexedDB transaction, so an interrupted sync leaves the old or the new record, never a mix.
// Syncs never overlap: a request during a sync runs once more after it.
//
// Under the documents lock (documents_mount.js), a file another tab wrote since this tab last read
// it is taken first; where this tab had changed that file too, the program is asked to save over
// it (Module.documentsReplaced), which adds this tab's launches to the count the other tab left.
mergeInto(LibraryManager.library, {
  $FlindleDocuments: {
    syncing: false,
    again: false,
    completed: 0,
    // Takes the files other tabs wrote; true when one of them had changed here too.
    takeOthers: function () {
      var store = Module['flindleStore'];
      return store
        .database()
        .then(store.review)
        .then(function (whole) {
          var replaced = false;
          Object.keys(whole).forEach(function (path) {
            var entry = whole[path];
            var time = entry.timestamp.getTime();
            if (store.seen[path] === time || !FS.isFile(entry.mode)) return;
            var local = null;
            try {
              local = FS.stat(path).mtime.getTime();
            } catch (error) {}
            if (local !== null && local !== store.seen[path]) replaced = true;
            try {
              FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
              FS.writeFile(path, entry.contents);
              FS.utime(path, time, time);
            } catch (error) {
              return;
            }
            store.seen[path] = time;
          });
          return replaced;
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
            .then(function (replaced) {
              if (replaced && Module['documentsReplaced']) Module['documentsReplaced']();
              return store.syncfs(false);
            })
            .then(function () {
              if (Module['documentsWritten']) Module['documentsWritten']();
              return store.database();
            })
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
});
