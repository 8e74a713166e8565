/*
 * Steps a highlight cursor through the menu buttons on remote keys and keeps it animated. A key
 * arrives through one of the two routes, its track method picks a target, and moveTo records the
 * name, places the cursor, plays the voice and restarts the scale pulse. The position is kept only
 * as the button dispatcher's current name, so the next press counts from whatever that holds. The
 * idle pulse runs apart from this, as two fade steps that start each other; it changes alpha while
 * the scale pulse changes scale, so both can run at once.
 */
#include "app/remote/menu_cursors.h"

#include "app/audio/channel_pools.h"
#include "app/audio/sounds.h"
#include "app/game/game_services.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/choose_mode_screen.h"
#include "app/menus/choose_range_screen.h"
#include "app/menus/menu_services.h"
#include "app/menus/select_screen.h"

namespace flindle {

namespace {

using engine::Easing;
using engine::Property;

// Children already removed are passed over, so the first live match wins. A null group or no match
// gives null, which moveTo accepts.
engine::ObjectRef childNamed(const engine::GroupRef& group, const char* name) {
  if (!group) return nullptr;
  for (const engine::ObjectRef& child : group->children())
    if (child->name == name && !child->isRemoved()) return child;
  return nullptr;
}

// An unknown name gives targets.size(), one past the last index; test for it before indexing.
size_t indexOf(const std::vector<CursorTarget>& targets, const std::string& cursorName) {
  for (size_t i = 0; i < targets.size(); ++i)
    if (cursorName == targets[i].cursorName) return i;
  return targets.size();
}

}  // namespace

// The routes' callbacks hold `this` and the channel is kept by reference, so this object must stay
// where it was built and the channel must outlive it.
MenuCursors::MenuCursors(MenuServices& app, int& bumpChannel)
    : app_(app),
      bumpChannel_(bumpChannel),
      selectRoute_(app, [this](const RemoteKey& key) { trackSelectCursor(key); }),
      menuRoute_(app, [this](const RemoteKey& key) { trackMenuCursor(key); }) {}

engine::TweenId MenuCursors::fadeStep(const engine::ImageRef& cursor, float alpha, std::function<void()> next) {
  // With no cursor nothing is started and `next` is never called, which ends the pulse chain.
  if (!cursor) return 0;
  return app_.engine().tweens().to(cursor, {{Property::Alpha, alpha}},
                                   {.time = kPulseStepMs, .easing = Easing::Linear, .onComplete = std::move(next)});
}

void MenuCursors::fadeOutCursorSelect() {
  // Each step replaces the stored id, so it names the latest step. A full cycle is 1000 ms down to
  // 0.5 and 1000 ms back to 1.
  menuCursorFadeTrans_ = fadeStep(app_.chrome.smallCursor, kPulseLowAlpha, [this] { fadeInCursorSelect(); });
}

void MenuCursors::fadeInCursorSelect() {
  menuCursorFadeTrans_ = fadeStep(app_.chrome.smallCursor, 1, [this] { fadeOutCursorSelect(); });
}

void MenuCursors::fadeOutCursor() {
  const Screen state = app_.director.current();
  // The screen is checked only as a step begins: a fade already running when the screen changes
  // still finishes, and then the chain ends here.
  if (state != Screen::Match && state != Screen::Mode) return;
  menuCursorFadeTrans_ = fadeStep(app_.chrome.bigCursor, kPulseLowAlpha, [this] { fadeInCursor(); });
}

void MenuCursors::fadeInCursor() {
  const Screen state = app_.director.current();
  if (state != Screen::Match && state != Screen::Mode) return;
  menuCursorFadeTrans_ = fadeStep(app_.chrome.bigCursor, 1, [this] { fadeOutCursor(); });
}

std::vector<CursorTarget> MenuCursors::chooseTargets() { return app_.director.cursorTargets(); }

void MenuCursors::trackSelectCursor(const RemoteKey& key) {
  if (!isRemotePress(app_, key)) return;
  if (key.keyName != "left" && key.keyName != "right") return;
  if (app_.director.isUp(Screen::Select)) {
    const bool onShapes = app_.buttonDispatcher().currentCursorSelect() == "shapes";
    // With two buttons, left and right both mean "the other one". Any current name but "shapes"
    // leads to "shapes". The null voice keeps the move unspoken.
    const CursorTarget target =
        onShapes ? CursorTarget{"colors", "colors", nullptr, 0} : CursorTarget{"shapes", "shapes", nullptr, 0};
    moveTo(target, app_.selectScreen().group(), app_.chrome.smallCursor);
  }
  shake();
}

void MenuCursors::trackMenuCursor(const RemoteKey& key) {
  if (!isRemotePress(app_, key)) return;
  if (key.keyName != "up" && key.keyName != "down") return;
  const std::vector<CursorTarget> targets = chooseTargets();
  if (!targets.empty()) {
    const size_t n = targets.size();
    size_t at = indexOf(targets, app_.buttonDispatcher().currentCursorSelect());
    // A name not in the list counts as the first target, so down then leads to the second and up
    // to the last.
    if (at == n) at = 0;
    // Adding n before taking 1 keeps the unsigned index from wrapping below zero: with n = 3 and
    // at = 0, up gives (0 + 3 - 1) % 3 = 2, and down from 2 gives 0.
    const size_t next = key.keyName == "down" ? (at + 1) % n : (at + n - 1) % n;
    const Screen state = app_.director.current();
    const engine::GroupRef& group = state == Screen::Match   ? app_.chooseGameScreen().group()
                                    : state == Screen::Range ? app_.chooseRangeScreen().group()
                                                             : app_.chooseModeScreen().group();
    moveTo(targets[next], group, app_.chrome.bigCursor);
  }
  // Outside the test above, so an up or down press sounds even when the screen offers no targets.
  shake();
}

void MenuCursors::moveTo(const CursorTarget& target, const engine::GroupRef& group, const engine::ImageRef& cursor) {
  // Recorded even if the button is not found below, so the focus moves on although the cursor
  // image stays put.
  app_.buttonDispatcher().setCurrentCursorSelect(target.cursorName);
  engine::ObjectRef button = childNamed(group, target.buttonName);
  if (cursor && button) {
    engine::Point at = button->contentCenter();
    cursor->x = at.x;
    cursor->y = at.y;
  }
  if (target.voice && app_.savedData.isOn("enableVoice"))
    app_.sounds().playReservedChannel(target.voice, target.voiceChannel);
  engine::Tweens& tweens = app_.engine().tweens();
  // Stopped before the scales are reset, as a running animation would write over the 1 set below.
  tweens.cancel(menuButtonTrans_);
  menuCursorPulse_.cancel();
  if (cursor) cursor->xScale = cursor->yScale = 1;
  // The button left behind may be caught in mid-pulse, so every named child goes back to 1;
  // unnamed children keep their own scale.
  if (group)
    for (const engine::ObjectRef& child : group->children())
      if (!child->name.empty()) child->xScale = child->yScale = 1;
  pulse(button, cursor);
}

void MenuCursors::pulse(const engine::ObjectRef& button, const engine::ImageRef& cursor) {
  engine::Tweens& tweens = app_.engine().tweens();
  const std::vector<engine::PropertyTarget> up = {{Property::XScale, kButtonScaleUp},
                                                  {Property::YScale, kButtonScaleUp}};
  if (button) menuButtonTrans_ = tweens.to(button, up, {.time = kScaleUpMs, .easing = Easing::OutExpo});
  if (!cursor) return;
  // Held weakly so that the waiting callback does not keep a discarded button alive; if it is gone
  // after the 140 ms, only the cursor shrinks.
  std::weak_ptr<engine::DisplayObject> weakButton = button;
  menuCursorPulse_ = app_.engine().play(
      engine::Sequence()
          .tween(cursor, up, {.time = kScaleUpMs, .easing = Easing::OutExpo})
          .call([this, weakButton, cursor] {
            const std::vector<engine::PropertyTarget> down = {{Property::XScale, 1}, {Property::YScale, 1}};
            engine::Tweens& t = app_.engine().tweens();
            if (auto b = weakButton.lock()) t.to(b, down, {.time = kScaleDownMs, .easing = Easing::InExpo});
            t.to(cursor, down, {.time = kScaleDownMs, .easing = Easing::InExpo});
          }),
      lifetime_);
}

void MenuCursors::shake() {
  Sounds& sounds = app_.sounds();
  sounds.playReservedChannel(sounds.shakeSound, takeChannel(bumpChannel_, kCursorBumpPool));
}

}  // namespace flindle
