#pragma once
// A picture from the resource directory drawn at a given size. A picture that could not be found
// is an empty image: it behaves like any object but draws nothing.
#include <string>

#include "engine/display/display_object.h"

namespace engine {

class Image : public DisplayObject {
 public:
  Image(std::string resourceName, std::string filePath, float width, float height)
      : DisplayObject(ObjectKind::Image), resourceName_(std::move(resourceName)), filePath_(std::move(filePath)) {
    width_ = width;
    height_ = height;
  }
  // The name the game asked for ("Images/…"), and the file chosen for it (with an image-set
  // suffix where one fits), or empty when missing.
  const std::string& resourceName() const { return resourceName_; }
  const std::string& filePath() const { return filePath_; }
  bool isEmpty() const { return filePath_.empty(); }

 private:
  std::string resourceName_;
  std::string filePath_;
};

using ImageRef = std::shared_ptr<Image>;

}  // namespace engine
