#pragma once
// The read-only resource directory: finds files by resource name ("Images/…", "Audio/…") and
// chooses image-set variants ("name@2x.png") where they exist.
#include <string>

namespace engine {

class Resources {
 public:
  explicit Resources(std::string directory) : directory_(std::move(directory)) {}
  const std::string& directory() const { return directory_; }
  // The full path of an existing file, or empty.
  std::string find(const std::string& resourceName) const;
  // The variant with the suffix inserted before the extension when it exists, else the base file.
  std::string findImage(const std::string& resourceName, const std::string& suffix) const;
  // The whole content of a resource, or false.
  bool read(const std::string& resourceName, std::string& out) const;

 private:
  std::string directory_;
};

// "Images/a.png" + "@2x" -> "Images/a@2x.png"
std::string withImageSuffix(const std::string& name, const std::string& suffix);

}  // namespace engine
