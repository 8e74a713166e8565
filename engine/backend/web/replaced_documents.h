#pragma once
// Files of the documents folder that another tab wrote over this tab's own unsynced change, as the
// documents' JavaScript found them while writing the folder back to IndexedDB. The JavaScript only
// queues them; the program takes them in its step, where it saves over the record like any other
// change it makes.
#include <string>
#include <vector>

namespace engine {

struct ReplacedDocument {
  std::string path;
  // What IndexedDB held of the file when this tab last read it (empty when it held none): the
  // record this tab's own changes since were made on.
  std::string synced;
};

// Those queued since the last call, oldest first.
std::vector<ReplacedDocument> takeReplacedDocuments();

}  // namespace engine
