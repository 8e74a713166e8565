/*
 * Draws one alert at a time on the overlay and turns touches and keys into a single answer. show
 * stores the request and calls build, which makes the views; highlight repaints them when the
 * focus moves. A choice by touch or key ends in answer, which takes the views down before calling
 * onComplete. The focus is kept outside the views, so refit can rebuild them without losing it.
 */
#include "engine/system/alerts.h"

#include <algorithm>

#include "engine/display/display.h"

namespace engine {
namespace {

constexpr const char* kAlertFont = "native.systemFont";
constexpr float kPanelWidth = 300;
constexpr float kButtonHeight = 34;
constexpr float kPadding = 14;
constexpr float kRingWidth = 3;

}  // namespace

void Alerts::show(AlertRequest request) {
  // The alert on screen gets its callback with 0 before the new request takes its place.
  if (current_) answer(0);
  current_ = std::make_unique<AlertRequest>(std::move(request));
  focused_ = 1;
  keyed_ = false;
  if (observer_) observer_(*current_);
  build();
}

bool Alerts::answer(int buttonIndex) {
  if (!current_) return false;
  // 0 is let through as a dismissal: with two buttons 0, 1 and 2 are accepted and 3 is refused.
  if (buttonIndex < 0 || buttonIndex > static_cast<int>(current_->buttons.size())) return false;
  // Taking the request out first makes isShowing false and keeps onComplete alive while it runs,
  // so the callback can show another alert.
  auto done = std::move(current_);
  if (view_) view_->removeSelf();
  view_.reset();
  buttonViews_.clear();
  focusRing_.reset();
  if (done->onComplete) done->onComplete(buttonIndex);
  return true;
}

// The request stays and no callback runs; only the views are replaced.
void Alerts::refit() {
  if (!current_) return;
  if (view_) view_->removeSelf();
  view_.reset();
  buttonViews_.clear();
  focusRing_.reset();
  build();
}

// While an alert shows, each key is reported as used, even a release or a key with no meaning
// here, so that nothing under the alert acts on it.
bool Alerts::key(const KeyEvent& event) {
  if (!current_) return false;
  if (event.phase != "down") return true;
  int count = static_cast<int>(current_->buttons.size());
  const std::string& k = event.keyName;
  if (k == "left" || k == "up") {
    // Stops at the first button instead of wrapping round. The ring still appears, as keyed_ is
    // set even if the focus did not move.
    focused_ = std::max(1, focused_ - 1);
    keyed_ = true;
    highlight();
  } else if (k == "right" || k == "down") {
    // With no buttons this makes focused_ 0, which the range check in highlight turns into a
    // hidden ring.
    focused_ = std::min(count, focused_ + 1);
    keyed_ = true;
    highlight();
  } else if ((k == "enter" || k == "select" || k == "center" || k == "buttonA" || k == "space") && count > 0) {
    answer(focused_);
  } else if (k == "back" || k == "buttonB") {
    // As a native alert's back key: dismissed without a choice, so no device is ever stuck on one.
    dismiss();
  }
  return true;
}

// Needs current_ to be set. Contents are placed as if the panel's top were at 0, because its
// height is known only after the texts are measured; they are then moved down together.
void Alerts::build() {
  const ContentArea& area = display_.area();
  view_ = display_.newGroup(&overlay_);
  // The backdrop takes every touch, so nothing under the alert reacts.
  auto backdrop = display_.newRect(view_.get(), area.screenOriginX + area.actualWidth / 2,
                                   area.screenOriginY + area.actualHeight / 2, area.actualWidth, area.actualHeight);
  backdrop->tint = {0, 0, 0};
  backdrop->alpha = 0.45f;
  backdrop->setTouchListener([](const TouchEvent&) { return true; });

  auto panel = display_.newRect(view_.get(), area.contentWidth / 2, 0, kPanelWidth, 0);
  panel->tint = Color::rgb255(250, 250, 250);
  // Behind the buttons, a little larger than one: the remote's cursor on the alert.
  focusRing_ = display_.newRect(view_.get(), 0, 0, 0, kButtonHeight + 2 * kRingWidth);
  focusRing_->tint = Color::rgb255(255, 196, 0);
  focusRing_->name = "keyCursor";
  float y = kPadding;
  std::vector<std::shared_ptr<Text>> lines;
  auto addText = [&](const std::string& text, float size, Color color) {
    // An empty title or message takes up no space.
    if (text.empty()) return;
    auto line = display_.newText(view_.get(), text, area.contentWidth / 2, 0, kAlertFont, size);
    line->tint = color;
    line->anchorY = 0;
    line->y = y;
    y += line->height() + 8;
    lines.push_back(line);
  };
  addText(current_->title, 17, Color::rgb255(20, 20, 20));
  addText(current_->message, 14, Color::rgb255(60, 60, 60));
  y += 4;
  int count = static_cast<int>(current_->buttons.size());
  bool sideBySide = count == 2;
  // Two buttons share a row with padding at both sides and between: (300 - 42) / 2 = 129 each.
  // Otherwise each has its own row, 300 - 28 = 272 wide.
  float buttonWidth = sideBySide ? (kPanelWidth - 3 * kPadding) / 2 : kPanelWidth - 2 * kPadding;
  for (int i = 0; i < count; ++i) {
    // For two buttons the centres lie 64.5 + 7 = 71.5 either side of the middle, which leaves a
    // gap of 14.
    float bx = sideBySide ? area.contentWidth / 2 + (i == 0 ? -1 : 1) * (buttonWidth / 2 + kPadding / 2)
                          : area.contentWidth / 2;
    float by = y + kButtonHeight / 2;
    auto button = display_.newRect(view_.get(), bx, by, buttonWidth, kButtonHeight);
    button->tint = Color::rgb255(230, 236, 245);
    int index = i + 1;
    button->setTouchListener([this, index](const TouchEvent& event) {
      // Only the end of a touch chooses; the other phases are just taken.
      if (event.phase == TouchPhase::Ended) answer(index);
      return true;
    });
    auto label = display_.newText(view_.get(), current_->buttons[static_cast<size_t>(i)], bx, by, kAlertFont, 14);
    label->tint = Color::rgb255(0, 102, 204);
    buttonViews_.push_back(button);
    // A shared row moves y on once, after its second button.
    if (!sideBySide || i == count - 1) y += kButtonHeight + 8;
  }
  // y already includes the gap of 8 below the last row, so it is taken off to leave plain padding
  // at the bottom.
  float panelHeight = y + kPadding - 8;
  float top = area.contentHeight / 2 - panelHeight / 2;
  panel->setHeight(panelHeight);
  panel->y = area.contentHeight / 2;
  // Lay the texts and buttons out from the panel's top.
  for (const auto& child : view_->children())
    if (child != backdrop && child != panel) child->y += top;
  // Comes last because the ring copies a button's position, which is final only after the shift
  // above.
  highlight();
}

void Alerts::highlight() {
  for (size_t i = 0; i < buttonViews_.size(); ++i)
    buttonViews_[i]->tint =
        static_cast<int>(i) + 1 == focused_ ? Color::rgb255(200, 220, 245) : Color::rgb255(230, 236, 245);
  if (!focusRing_) return;
  const bool ringed = keyed_ && focused_ >= 1 && focused_ <= static_cast<int>(buttonViews_.size());
  focusRing_->isVisible = ringed;
  if (!ringed) return;
  const DisplayObject& button = *buttonViews_[static_cast<size_t>(focused_ - 1)];
  focusRing_->x = button.x;
  focusRing_->y = button.y;
  // Button widths depend on the layout, so the width is set here; the height is the same for all
  // and set in build.
  focusRing_->setWidth(button.width() + 2 * kRingWidth);
}

}  // namespace engine
