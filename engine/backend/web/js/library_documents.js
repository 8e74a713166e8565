// Writes the documents folder back to IndexedDB. The game calls this after a save has been renamed
// into place, so a sync only ever carries whole files; IDBFS writes every change of one sync in one
// IndexedDB transaction, so an interrupted sync leaves the old or the new record, never a mix.
// Syncs never overlap: a request during a sync runs once more after it.
mergeInto(LibraryManager.library, {
  $FlindleDocuments: {
    syncing: false,
    again: false,
    completed: 0,
    sync: function () {
      if (FlindleDocuments.syncing) {
        FlindleDocuments.again = true;
        return;
      }
      FlindleDocuments.syncing = true;
      FS.syncfs(false, function () {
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
