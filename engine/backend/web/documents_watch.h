#pragma once
// Notices when a save has been renamed into place in the documents folder, so the folder is then
// written back to IndexedDB. An atomic save gives its file a new inode when the rename lands, and a
// save runs whole within one frame, so looking once a frame sees only whole files.
#include <sys/types.h>
#include <map>
#include <string>

namespace engine {

class DocumentsWatch {
 public:
  explicit DocumentsWatch(std::string directory);
  // True when a file has appeared, gone or been replaced since the last call.
  bool changed();

 private:
  std::map<std::string, ino_t> scan() const;

  std::string directory_;
  std::map<std::string, ino_t> files_;
};

}  // namespace engine
