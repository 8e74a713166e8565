#pragma once
// The writable documents directory of the app.
#include <string>

#include "engine/storage/files.h"

namespace engine {

class Documents {
 public:
  explicit Documents(std::string directory) : directory_(std::move(directory)) {}
  const std::string& directory() const { return directory_; }
  std::string path(const std::string& name) const { return joinPath(directory_, name); }
  bool read(const std::string& name, std::string& out, std::size_t maxBytes = 16u << 20) const {
    return readWholeFile(path(name), out, maxBytes);
  }
  bool write(const std::string& name, const std::string& content) const {
    return writeFileAtomically(path(name), content);
  }
  // Removes what killed writes of earlier runs left behind (never a live program's temporary).
  int removeStaleTemporaries() const { return engine::removeStaleTemporaries(directory_); }

 private:
  std::string directory_;
};

}  // namespace engine
