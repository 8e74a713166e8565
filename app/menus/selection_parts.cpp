#include "app/menus/selection_parts.h"

#include <algorithm>
#include <string>

#include "app/menus/button_dispatcher.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_services.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

namespace {
const char* const kUI = "Images/UI/";
constexpr double kCursorFadeMs = 700, kCursorDelayMs = 700, kRemoteActiveMs = 1400;

float headingY(const ScreenGeometry& g) { return g.screenOriginY + 4 + SelectionParts::kHeadingHeight / 2; }
}  // namespace

engine::ImageRef SelectionParts::makeButton(engine::Group& group, const ButtonSpec& spec) {
  engine::ImageRef button = app_.engine().display().newImage(&group, std::string(kUI) + spec.image, 430, 93);
  button->name = spec.name;
  button->x = app_.geometry.center;
  button->y = app_.engine().area().contentHeight / 2 + spec.dy;
  laidOutY_.emplace_back(button.get(), button->y);
  app_.buttonDispatcher().attach(*button);
  return button;
}

SelectionParts::Buttons SelectionParts::makeChooseButtons(engine::Group& group,
                                                          std::initializer_list<ButtonSpec> specs) {
  Buttons buttons;
  for (const ButtonSpec& spec : specs) buttons.push_back(makeButton(group, spec));
  keepClearOfBack(buttons);
  return buttons;
}

engine::ImageRef SelectionParts::makeHeading(const char* image, float alpha) {
  engine::ImageRef heading =
      app_.engine().display().newImage(nullptr, std::string(kUI) + image, kHeadingWidth, kHeadingHeight);
  heading->tint = kHeadingTint;
  heading->x = app_.geometry.center;
  heading->y = headingY(app_.geometry);
  heading->alpha = alpha;
  return heading;
}

void SelectionParts::keepClearOfBack(Buttons& buttons) {
  // The cut-off top of 4:3 to 3:2 screens brings the top choice under the back button's corner.
  constexpr float kGap = 3;
  const engine::ImageRef& back = app_.chrome.backButton;
  if (buttons.empty() || !back || !back->isVisible) return;
  for (const engine::ImageRef& button : buttons) {
    for (const auto& [object, y] : laidOutY_)
      if (object == button.get()) button->y = y;
    button->xScale = button->yScale = 1;
  }
  const engine::Bounds corner = back->contentBounds();
  float top = buttons.front()->y, bottom = top, left = buttons.front()->x;
  for (const engine::ImageRef& button : buttons) {
    top = std::min(top, button->y - button->height() / 2);
    bottom = std::max(bottom, button->y + button->height() / 2);
    left = std::min(left, button->x - button->width() / 2);
  }
  const float clearTop = corner.yMax + kGap;
  if (top >= clearTop || left >= corner.xMax + kGap) return;
  const float scale = std::min(1.0f, (app_.geometry.screenEdgeY - kGap - clearTop) / (bottom - top));
  for (const engine::ImageRef& button : buttons) {
    button->y = clearTop + (button->y - top) * scale;
    button->xScale = button->yScale = scale;
  }
}

void SelectionParts::keepHeadingAtTop(const engine::ImageRef& heading, const ScreenGeometry& before) {
  if (!heading || heading->isRemoved()) return;
  app_.engine().tweens().shift(*heading, Property::Y, headingY(app_.geometry) - headingY(before));
}

void SelectionParts::removeButtons(Buttons& buttons) {
  for (const engine::ImageRef& button : buttons) {
    std::erase_if(laidOutY_, [&](const auto& entry) { return entry.first == button.get(); });
    button->removeSelf();
  }
  buttons.clear();
}

void SelectionParts::removeHeading(engine::ImageRef& heading) {
  if (heading) heading->removeSelf();
  heading.reset();
}

void SelectionParts::slideIn(const engine::GroupRef& group) {
  group->toFront();
  easeTo(app_.engine(), group, {{Property::X, 0}, {Property::Alpha, 1}}, kSlideMs);
}

void SelectionParts::placeCursor(const engine::ImageRef& cursor, const engine::ImageRef& onButton) {
  if (!cursor || !onButton) return;
  cursor->x = onButton->x;
  cursor->y = onButton->y;
  cursor->toFront();
}

void SelectionParts::activateChooseScreen(Screen screen, const char* cursorTarget, const engine::ImageRef& onButton) {
  engine::Engine& engine = app_.engine();
  if (app_.isRemoteDriven()) {
    app_.screen.currentCursorSelect = cursorTarget;
    const engine::ImageRef& big = app_.chrome.bigCursor;
    placeCursor(big, onButton);
    easeTo(
        engine, big, {{Property::Alpha, 1}}, kCursorFadeMs, [this] { app_.menuHandOvers().pulseBigCursor(); },
        kCursorDelayMs);
    engine.timers().after(
        kRemoteActiveMs, [this, screen] { app_.director.arrived(screen); }, lifetime_);
  } else {
    engine.timers().after(
        kSlideMs, [this, screen] { app_.director.arrived(screen); }, lifetime_);
  }
}

void SelectionParts::fadeOutSmallCursor() {
  const engine::ImageRef& small = app_.chrome.smallCursor;
  if (!small) return;
  app_.engine().tweens().cancelAll(small.get());
  easeTo(app_.engine(), small, {{Property::Alpha, 0}}, kCursorOutMs);
}

void SelectionParts::hideSmallCursor() {
  const engine::ImageRef& small = app_.chrome.smallCursor;
  if (!small) return;
  app_.engine().tweens().cancelAll(small.get());
  small->alpha = 0;
}

void SelectionParts::hideBigCursor() {
  const engine::ImageRef& big = app_.chrome.bigCursor;
  if (!big) return;
  app_.engine().tweens().cancelAll(big.get());
  big->alpha = 0;
}

}  // namespace flindle
