#pragma once
// The read-only resource directory: finds files by resource name ("Images/…", "Audio/…") and
// chooses image-set variants ("name@2x.png") where they exist.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  explicit Resources(std::string directory, std::vector<std::string> arriving = {})
      : directory_(std::move(directory)), arriving_(arriving.begin(), arriving.end()) {}
  const std::string& directory() const { return directory_; }
  // The full path of an existing file, or empty.
  std::string find(const std::string& resourceName) const;
  // The variant with the suffix inserted before the extension when it exists, else a smaller one,
  // else the base file, else a larger one (a site may ship one scale only).
  std::string findImage(const std::string& resourceName, const std::string& suffix) const;
  // The whole content of a resource, or false (also when it is larger than maxBytes).
  bool read(const std::string& resourceName, std::string& out, std::size_t maxBytes = 64u << 20) const;
  // Whether the resource was named as still on its way when the game started.
  bool isArriving(const std::string& resourceName) const { return arriving_.count(resourceName) > 0; }

 private:
  std::string directory_;
  std::set<std::string> arriving_;
};

// "Images/a.png" + "@2x" -> "Images/a@2x.png"
std::string withImageSuffix(const std::string& name, const std::string& suffix);

}  // namespace engine
