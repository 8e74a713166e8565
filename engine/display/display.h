#pragma once
// Creates display objects: pictures by resource name at the image-set variant that fits the
// content scale, texts in named fonts, rectangles and groups. A missing picture is reported and
// comes back as an empty image.
#include <map>
#include <memory>
#include <string>

#include "engine/display/content_area.h"
#include "engine/display/draw_list.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/rect.h"
#include "engine/display/text.h"

namespace engine {

class Resources;
class Diagnostics;

class Display {
 public:
  Display(const Resources& resources, Diagnostics& diagnostics, const ContentArea& area, TextMeasure measure);

  // The stage: `root` holds the game's objects, `overlay` is drawn above it (alerts).
  Group& root() { return *root_; }
  Group& overlay() { return *overlay_; }
  const std::shared_ptr<Group>& rootRef() const { return root_; }
  const std::shared_ptr<Group>& overlayRef() const { return overlay_; }
  const ContentArea& area() const { return area_; }
  // The stage flattened for drawing, listed anew on each call: what every renderer draws from.
  const DrawList& drawList();

  std::shared_ptr<Group> newGroup(Group* parent = nullptr);
  std::shared_ptr<Image> newImage(Group* parent, const std::string& resourceName, float width, float height);
  std::shared_ptr<Text> newText(Group* parent, const std::string& text, float x, float y, const std::string& fontName,
                                float fontSize);
  std::shared_ptr<Rect> newRect(Group* parent, float x, float y, float width, float height);

  // Fonts are known by name; several names may share one file.
  void registerFont(const std::string& fontName, const std::string& resourceName);
  std::string fontFile(const std::string& fontName) const;

  size_t objectCount() const;  // objects in the stage, groups included

 private:
  Group& parentOrRoot(Group* parent) { return parent ? *parent : *root_; }
  const Resources& resources_;
  Diagnostics& diagnostics_;
  const ContentArea& area_;
  TextMeasure measure_;
  std::shared_ptr<Group> root_;
  std::shared_ptr<Group> overlay_;
  DrawList drawList_;
  std::map<std::string, std::string> fonts_;
};

}  // namespace engine
