/*
 * Detects changes in a folder by comparing its names and inode numbers with those of the previous
 * look. The constructor takes the first look, so files already there count as no change.
 */
#include "engine/backend/web/documents_watch.h"

#include <dirent.h>
#include <sys/stat.h>

#include "engine/storage/files.h"

namespace engine {

DocumentsWatch::DocumentsWatch(std::string directory) : directory_(std::move(directory)), files_(scan()) {}

bool DocumentsWatch::changed() {
  std::map<std::string, ino_t> now = scan();
  if (now == files_) return false;
  files_ = std::move(now);
  return true;
}

std::map<std::string, ino_t> DocumentsWatch::scan() const {
  std::map<std::string, ino_t> files;
  DIR* folder = ::opendir(directory_.c_str());
  if (!folder) return files;
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || isAtomicWriteTemporaryName(name)) continue;
    struct stat info {};
    // A file that vanishes between listing and lstat is simply left out.
    if (::lstat(joinPath(directory_, name).c_str(), &info) == 0) files[name] = info.st_ino;
  }
  ::closedir(folder);
  return files;
}

}  // namespace engine
