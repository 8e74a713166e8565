#pragma once
// A fresh directory under the system temp folder, removed with everything in it on destruction.
#include <string>

namespace flindle::bench {

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& prefix);
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace flindle::bench
