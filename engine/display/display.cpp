/*
 * Makes display objects and hangs each under the parent that parentOrRoot picks, finding image and
 * font files through the resources. A file that is not found is reported, yet the object is still
 * made or the font name still registered. Two trees, the root and the overlay, feed one draw list.
 */
#include "engine/display/display.h"

#include "engine/base/diagnostics.h"
#include "engine/storage/resources.h"

namespace engine {

Display::Display(const Resources& resources, Diagnostics& diagnostics, const ContentArea& area, TextMeasure measure)
    : resources_(resources),
      diagnostics_(diagnostics),
      area_(area),
      measure_(std::move(measure)),
      root_(std::make_shared<Group>()),
      overlay_(std::make_shared<Group>()) {
  root_->markAsRoot();
  overlay_->markAsRoot();
}

const DrawList& Display::drawList() {
  // Rebuilt on each call into the one list kept here, so a reference from an earlier call sees the
  // new build.
  drawList_.build(*root_, *overlay_);
  return drawList_;
}

std::shared_ptr<Group> Display::newGroup(Group* parent) {
  auto group = std::make_shared<Group>();
  parentOrRoot(parent).insert(group);
  return group;
}

std::shared_ptr<Image> Display::newImage(Group* parent, const std::string& resourceName, float width, float height) {
  // The suffix follows the area's scale at this moment: 2 asks for "@2x", 3 for "@4x".
  std::string file = resources_.findImage(resourceName, area_.imageSuffix());
  if (file.empty()) diagnostics_.missing(resourceName);
  auto image = std::make_shared<Image>(resourceName, file, width, height);
  parentOrRoot(parent).insert(image);
  return image;
}

std::shared_ptr<Text> Display::newText(Group* parent, const std::string& text, float x, float y,
                                       const std::string& fontName, float fontSize) {
  std::string file = fontFile(fontName);
  auto object = std::make_shared<Text>(text, fontName, file, fontSize, measure_);
  object->x = x;
  object->y = y;
  parentOrRoot(parent).insert(object);
  return object;
}

std::shared_ptr<Rect> Display::newRect(Group* parent, float x, float y, float width, float height) {
  auto rect = std::make_shared<Rect>(width, height);
  rect->x = x;
  rect->y = y;
  parentOrRoot(parent).insert(rect);
  return rect;
}

void Display::registerFont(const std::string& fontName, const std::string& resourceName) {
  std::string path = resources_.find(resourceName);
  if (path.empty()) diagnostics_.missing(resourceName);
  // Stored even when empty, so a missing font and an unregistered one both make fontFile return an
  // empty path. Registering a name again replaces its path.
  fonts_[fontName] = path;
}

std::string Display::fontFile(const std::string& fontName) const {
  auto it = fonts_.find(fontName);
  return it == fonts_.end() ? std::string() : it->second;
}

namespace {
// Counts groups as well as what they hold, but not the group passed in: an image beside a group of
// two texts gives 4.
size_t countTree(const Group& group) {
  size_t count = 0;
  for (const auto& child : group.children()) {
    ++count;
    if (child->kind() == ObjectKind::Group) count += countTree(static_cast<const Group&>(*child));
  }
  return count;
}
}  // namespace

size_t Display::objectCount() const { return countTree(*root_) + countTree(*overlay_); }

}  // namespace engine
