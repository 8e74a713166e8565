#include "app/promo/upfront_keys.h"

#include <algorithm>
#include <vector>

#include "app/promo/promo_services.h"
#include "app/shell/key_cursor_name.h"

namespace flindle {
namespace {

// Rings for a button of a finger's size and for a window; each is stretched to its button.
constexpr const char* kSmallRing = "Images/UI/keyCursorSmall.png";
constexpr const char* kLargeRing = "Images/UI/keyCursorLarge.png";
constexpr float kSmallestLarge = 120;  // the narrower side from which a button takes the large ring
constexpr float kRingMargin = 8;       // how far the ring stands outside its button

engine::DisplayObject* findNamed(const engine::Group& group, const std::string& name) {
  for (const engine::ObjectRef& child : group.children()) {
    if (child->isRemoved()) continue;
    if (child->name == name && child->isVisible) return child.get();
    if (child->kind() == engine::ObjectKind::Group)
      if (auto* found = findNamed(static_cast<const engine::Group&>(*child), name)) return found;
  }
  return nullptr;
}

enum class OfferKey { None, Back, Enter, Forward, Backward };

OfferKey offerKeyOf(const ButtonEvent& event) {
  if (!event.keyName) return OfferKey::None;
  const std::string& name = *event.keyName;
  if (name == "back" || name == "buttonB") return OfferKey::Back;
  if (name == "enter" || name == "select" || name == "buttonA" || name == "space") return OfferKey::Enter;
  if (name == "down" || name == "right") return OfferKey::Forward;
  if (name == "up" || name == "left") return OfferKey::Backward;
  return OfferKey::None;
}

}  // namespace

bool UpfrontKeys::takesKey(const ButtonEvent& event) { return offerKeyOf(event) != OfferKey::None; }

void UpfrontKeys::rest() {
  at_ = restOn_;
  hideRing();
}

bool UpfrontKeys::press(const ButtonEvent& event) {
  const OfferKey key = offerKeyOf(event);
  if (key == OfferKey::None) return false;
  if (key == OfferKey::Back) {
    hideRing();
    back_();
  } else if (key == OfferKey::Enter) {
    pressUnder();
  } else if (!cursorShows()) {
    showRing();  // the first arrow shows where the cursor rests
  } else {
    move(key == OfferKey::Forward ? 1 : -1);
  }
  return true;
}

// Through the offer's targets in their order, wrapping at the ends.
void UpfrontKeys::move(int step) {
  std::vector<CursorTarget> targets = app_.director.cursorTargets();
  if (targets.empty()) return;
  const int n = static_cast<int>(targets.size());
  auto it = std::find_if(targets.begin(), targets.end(), [&](const CursorTarget& t) { return at_ == t.buttonName; });
  const int at = it == targets.end() ? 0 : static_cast<int>(it - targets.begin());
  at_ = targets[static_cast<size_t>(((at + step) % n + n) % n)].buttonName;
  showRing();
}

// A touch at the button's middle, so the button behaves as under a finger, whoever built it.
void UpfrontKeys::pressUnder() {
  engine::Group* group = group_();
  engine::DisplayObject* button = group ? findNamed(*group, at_) : nullptr;
  if (!button) return;
  hideRing();
  const engine::Point middle = button->contentCenter();
  engine::TouchEvent touch;
  touch.x = touch.xStart = middle.x;
  touch.y = touch.yStart = middle.y;
  engine::Engine& engine = app_.engine();
  touch.phase = engine::TouchPhase::Began;
  engine.touch(touch);
  touch.phase = engine::TouchPhase::Ended;
  engine.touch(touch);
}

void UpfrontKeys::showRing() {
  engine::Group* group = group_();
  engine::DisplayObject* button = group ? findNamed(*group, at_) : nullptr;
  if (!button) return;
  const engine::Bounds bounds = button->contentBounds();
  const float width = bounds.xMax - bounds.xMin + 2 * kRingMargin;
  const float height = bounds.yMax - bounds.yMin + 2 * kRingMargin;
  const char* file = std::min(width, height) - 2 * kRingMargin >= kSmallestLarge ? kLargeRing : kSmallRing;
  if (!ring_ || ringFile_ != file) {
    if (ring_) ring_->removeSelf();
    ring_ = app_.engine().display().newImage(nullptr, file, width, height);
    ring_->name = kKeyCursorName;
    ringFile_ = file;
  }
  ring_->setWidth(width);
  ring_->setHeight(height);
  ring_->x = (bounds.xMin + bounds.xMax) / 2;
  ring_->y = (bounds.yMin + bounds.yMax) / 2;
  ring_->isVisible = true;
  ring_->toFront();
}

void UpfrontKeys::hideRing() {
  if (ring_) ring_->isVisible = false;
}

}  // namespace flindle
