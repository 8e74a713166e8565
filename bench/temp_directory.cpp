/*
 * Creates the directory with mkdtemp and deletes its whole tree on destruction; if creation fails,
 * path() stays empty.
 */
#include "bench/temp_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace flindle::bench {

TempDirectory::TempDirectory(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp rewrites the X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) path_ = buffer.data();
}

TempDirectory::~TempDirectory() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace flindle::bench
