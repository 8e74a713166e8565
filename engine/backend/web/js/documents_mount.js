// Mounts the documents folder from IndexedDB before main runs, so the saved record is there when
// the game loads it. A browser without IndexedDB (or one that refuses it) leaves an empty folder,
// and the game starts from its shipped defaults.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var directory = Module['documentsDirectory'] || '/documents';
  FS.mkdirTree(directory);
  try {
    FS.mount(IDBFS, {}, directory);
  } catch (error) {
    return;
  }
  addRunDependency('documents');
  FS.syncfs(true, function () {
    removeRunDependency('documents');
  });
});
