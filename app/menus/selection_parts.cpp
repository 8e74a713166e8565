/*
 * Builds and moves the pieces that the selection screens have in common. A choose screen makes its
 * heading and buttons first, then calls enterChooseScreen, which slides the group in, closes input
 * and schedules the director's arrival call. Buttons from makeButton leave their laid-out height
 * in laidOutY_, which keepClearOfBack starts from and removeButtons tidies, so they must be
 * removed through removeButtons. On a remote-driven device the arrival waits for the cursor to
 * show and so comes later than on a touch device.
 */
#include "app/menus/selection_parts.h"

#include <algorithm>
#include <string>

#include "app/menus/button_dispatcher.h"
#include "app/menus/choice_rows.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_services.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

namespace {
const char* const kUI = "Images/UI/";
constexpr double kCursorFadeMs = 700, kCursorDelayMs = 700, kRemoteActiveMs = 1400;

// The heading's centre: 4 below the screen's top edge plus half of 44, so 26 when screenOriginY is
// 0.
float headingY(const ScreenGeometry& g) { return g.screenOriginY + 4 + SelectionParts::kHeadingHeight / 2; }
}  // namespace

engine::ImageRef SelectionParts::makeButton(engine::Group& group, const ButtonSpec& spec) {
  engine::ImageRef button = app_.engine().display().newImage(&group, std::string(kUI) + spec.image, 430, 93);
  button->name = spec.name;
  button->x = app_.geometry.center;
  button->y = app_.engine().area().contentHeight / 2 + spec.dy;
  // Noted before keepClearOfBack moves the button. The key is a bare pointer, so the entry must go
  // when the button does.
  laidOutY_.emplace_back(button.get(), button->y);
  app_.buttonDispatcher().attach(*button);
  return button;
}

void SelectionParts::makeChooseButtons(Buttons& buttons, engine::Group& group, const std::vector<ButtonSpec>& specs) {
  removeButtons(buttons);
  for (const ButtonSpec& spec : specs) buttons.push_back(makeButton(group, spec));
  // Run on the full set, since the scale depends on the topmost and the lowest button.
  keepClearOfBack(buttons);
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
  // Undo an earlier fit before measuring, or repeated calls would shrink and move the buttons
  // further.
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
  // Lying below the corner or to the right of it is enough for the buttons to stay as laid out.
  if (top >= clearTop || left >= corner.xMax + kGap) return;
  // With the corner ending at 60, clearTop is 63; buttons from 40 to 280 and a screen edge at 300
  // then give 234 / 240 = 0.975.
  const float scale = std::min(1.0f, (app_.geometry.screenEdgeY - kGap - clearTop) / (bottom - top));
  for (const engine::ImageRef& button : buttons) {
    // Distances from the old top shrink by the same scale: a centre at 86.5 goes to 63 + 46.5 *
    // 0.975, about 108.3, which puts that button's top edge at 63.
    button->y = clearTop + (button->y - top) * scale;
    button->xScale = button->yScale = scale;
  }
}

void SelectionParts::keepHeadingAtTop(const engine::ImageRef& heading, const ScreenGeometry& before) {
  if (!heading || heading->isRemoved()) return;
  // Only the difference is applied: an origin going from 0 to -20 moves the heading up by 20.
  app_.engine().tweens().shift(*heading, Property::Y, headingY(app_.geometry) - headingY(before));
}

void SelectionParts::removeButtons(Buttons& buttons) {
  for (const engine::ImageRef& button : buttons) {
    // An entry left behind could match a later button that gets the same address.
    std::erase_if(laidOutY_, [&](const auto& entry) { return entry.first == button.get(); });
    button->removeSelf();
  }
  buttons.clear();
}

void SelectionParts::removeHeading(engine::ImageRef& heading) {
  if (heading) heading->removeSelf();
  heading.reset();
}

void SelectionParts::showHeading(engine::ImageRef& heading, const char* image, bool fadeIn) {
  removeHeading(heading);
  heading = makeHeading(image, fadeIn ? 0 : 1);
  if (fadeIn) easeTo(app_.engine(), heading, {{Property::Alpha, 1}}, kSlideMs);
}

void SelectionParts::fadeOutHeading(engine::ImageRef& heading) {
  if (!heading) return;
  // The callback's own reference keeps the heading until it is removed, while the caller's is
  // already free for the next one.
  engine::ImageRef fading = std::exchange(heading, nullptr);
  easeTo(app_.engine(), fading, {{Property::Alpha, 0}}, kSlideMs, [fading] { fading->removeSelf(); });
}

void SelectionParts::waitOffScreen(engine::Group& group, Side side) {
  park(group, side);
  group.alpha = 0;
  group.toFront();
}

void SelectionParts::park(engine::Group& group, Side side) { group.x = side == Side::Left ? -kParkedX : kParkedX; }

void SelectionParts::slideIn(const engine::GroupRef& group) {
  group->toFront();
  easeTo(app_.engine(), group, {{Property::X, 0}, {Property::Alpha, 1}}, kSlideMs);
}

void SelectionParts::slideOut(const engine::GroupRef& group, Side side, std::function<void()> gone) {
  easeTo(app_.engine(), group, {{Property::X, side == Side::Left ? -kGoneX : kGoneX}, {Property::Alpha, 0}}, kSlideMs,
         std::move(gone));
}

void SelectionParts::enterChooseScreen(Screen screen, const engine::GroupRef& group, const char* cursorTarget,
                                       const engine::ImageRef& onButton, BackButton back) {
  if (back == BackButton::FadeIn && !app_.isRemoteDriven())
    easeTo(app_.engine(), app_.chrome.backButton, {{Property::Alpha, 1}}, kSlideMs);
  slideIn(group);
  app_.director.closeInput();
  // Touch devices arrive after the slide's 700 ms, remote-driven ones after 1400 ms.
  if (app_.isRemoteDriven())
    arriveUnderCursor(screen, cursorTarget, onButton, CursorSize::Big);
  else
    app_.engine().timers().after(
        kSlideMs, [this, screen] { app_.director.arrived(screen); }, lifetime_);
  app_.director.show(screen);
}

void SelectionParts::fadeOutBackButton() {
  easeTo(app_.engine(), app_.chrome.backButton, {{Property::Alpha, 0}}, kSlideMs);
}

bool SelectionParts::takeChoice(const ButtonEvent& event, Screen screen,
                                const std::function<void(const ChoiceRow&)>& choose) {
  const ChoiceRow* row = chosenRow(app_, event, screen);
  if (!row) return false;
  choose(*row);
  announceChoice(app_, *row);
  return true;
}

void SelectionParts::placeCursor(const engine::ImageRef& cursor, const engine::ImageRef& onButton) {
  if (!cursor || !onButton) return;
  // These count from the button's group, which slideIn brings to x 0, so they give the resting
  // place even in mid-slide.
  cursor->x = onButton->x;
  cursor->y = onButton->y;
  cursor->toFront();
}

void SelectionParts::arriveUnderCursor(Screen screen, const char* cursorTarget, const engine::ImageRef& onButton,
                                       CursorSize size) {
  engine::Engine& engine = app_.engine();
  app_.buttonDispatcher().setCurrentCursorSelect(cursorTarget);
  const engine::ImageRef& cursor = size == CursorSize::Big ? app_.chrome.bigCursor : app_.chrome.smallCursor;
  placeCursor(cursor, onButton);
  easeTo(
      engine, cursor, {{Property::Alpha, 1}}, kCursorFadeMs,
      [this, size] {
        MenuHandOvers& handOvers = app_.menuHandOvers();
        if (size == CursorSize::Big)
          handOvers.pulseBigCursor();
        else
          handOvers.pulseSmallCursor();
      },
      kCursorDelayMs);
  // A delay of 700 and a fade of 700 make 1400, so the arrival falls at the end of the cursor's
  // fade.
  engine.timers().after(
      kRemoteActiveMs, [this, screen] { app_.director.arrived(screen); }, lifetime_);
}

void SelectionParts::leaveChooseScreens() {
  const engine::ImageRef& big = app_.chrome.bigCursor;
  // Tweens already on the cursor are stopped first, so they do not work against the fade-out.
  app_.engine().tweens().cancelAll(big.get());
  easeTo(app_.engine(), big, {{Property::Alpha, 0}}, kCursorOutMs);
  app_.menuHandOvers().removeMenuRoute();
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
