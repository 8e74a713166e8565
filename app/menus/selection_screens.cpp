/*
 * Runs the four menu screens that lead to a game: select, choose game, choose range and choose
 * mode. The update methods make a screen's buttons; those of the choose screens also slide the
 * group in, close input and schedule the arrival. The close methods ask the director which screen
 * is up to tell a forward move from a return, so a forward move must be shown there before they
 * run. Groups wait off screen at plus or minus kParkedX, and the sign decides the side they enter
 * from. The choose buttons share laidOutY_, from which they are refitted when the screen changes
 * shape.
 */
#include "app/menus/selection_screens.h"

#include <algorithm>
#include <string>

#include "app/audio/sounds.h"
#include "app/game/game_modes.h"
#include "app/game/matching_game.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_audio.h"
#include "app/menus/menu_services.h"
#include "app/menus/title_screen.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

namespace {
const char* const kUI = "Images/UI/";
const char* const kQuestionClip = "Audio/whatDoYouWantToPlay.mp3";
// The cursor waits 700 ms and fades in for 700 ms, which makes up the 1400 ms before a
// remote-driven screen arrives.
constexpr double kCursorFadeMs = 700, kCursorDelayMs = 700, kRemoteActiveMs = 1400, kCursorOutMs = 400;

// The choose screens' headings are set like the select screen's question, as large as the strip
// above the first choice allows.
constexpr float kHeadingWidth = 300, kHeadingHeight = 44;
const engine::Color kHeadingTint = engine::Color::rgb255(255, 50, 0);
// Centre of a heading whose top edge is 4 below the screen's top: the origin plus 4 plus 22, so an
// origin of -20 gives 6.
float headingY(const ScreenGeometry& g) { return g.screenOriginY + 4 + kHeadingHeight / 2; }
}  // namespace

// --- building, once ---

void SelectionScreens::loadSelectScreen() {
  engine::Engine& engine = app_.engine();
  const engine::ContentArea& area = engine.area();
  engine::GroupRef& group = app_.groups.selectButtons;
  whatDoYouWant_ = engine.display().newImage(nullptr, std::string(kUI) + "whatDoYouWant.png", 354, 199);
  whatDoYouWant_->tint = kHeadingTint;
  whatDoYouWant_->x = app_.geometry.center;
  whatDoYouWant_->y = kQuestionWaitY;
  whatDoYouWant_->alpha = 0;

  orImage_ = engine.display().newImage(group.get(), std::string(kUI) + "orImage.png", 40, 26);
  // Midway between the buttons of updateSelectScreenButtons, which use the same two fractions, so
  // they must change together. At a width of 400 the centres are about 104 and 296, the middle
  // 200.
  orImage_->x = (area.contentWidth / 3.85f + area.contentWidth / 1.35f) / 2;
  orImage_->y = area.contentHeight / 1.2f;

  whatWouldYouLikeSound_ = engine.mixer().load(kQuestionClip);
  group->x = -kParkedX;
  group->alpha = 0;
  group->toFront();
}

void SelectionScreens::loadChooseGameScreen() {
  // The choose groups wait on the right, so a first entrance comes from there; a return sets x to
  // the left side beforehand.
  app_.groups.chooseGameButtons->toFront();
  app_.groups.chooseGameButtons->x = kParkedX;
  app_.groups.chooseGameButtons->alpha = 0;
}

void SelectionScreens::loadChooseRangeScreen() {
  app_.groups.chooseRangeButtons->toFront();
  app_.groups.chooseRangeButtons->x = kParkedX;
  app_.groups.chooseRangeButtons->alpha = 0;
}

void SelectionScreens::loadChooseModeScreen() {
  app_.groups.chooseModeButtons->toFront();
  app_.groups.chooseModeButtons->x = kParkedX;
  app_.groups.chooseModeButtons->alpha = 0;
}

// --- shared pieces ---

engine::ImageRef SelectionScreens::makeButton(engine::Group& group, const ButtonSpec& spec) {
  engine::ImageRef button = app_.engine().display().newImage(&group, std::string(kUI) + spec.image, 430, 93);
  button->name = spec.name;
  button->x = app_.geometry.center;
  button->y = app_.engine().area().contentHeight / 2 + spec.dy;
  // Keeps the height from before keepClearOfBack moves the button. The key is a bare pointer, so
  // removeButtons must erase it when the button goes.
  laidOutY_.emplace_back(button.get(), button->y);
  app_.buttonDispatcher().attach(*button);
  return button;
}

SelectionScreens::Buttons SelectionScreens::makeChooseButtons(engine::Group& group,
                                                              std::initializer_list<ButtonSpec> specs) {
  // Gives back a new list only; callers empty the old one with removeButtons first, or its images
  // would stay in the group.
  Buttons buttons;
  for (const ButtonSpec& spec : specs) buttons.push_back(makeButton(group, spec));
  keepClearOfBack(buttons);
  return buttons;
}

engine::ImageRef SelectionScreens::makeHeading(const char* image, float alpha) {
  engine::ImageRef heading =
      app_.engine().display().newImage(nullptr, std::string(kUI) + image, kHeadingWidth, kHeadingHeight);
  heading->tint = kHeadingTint;
  heading->x = app_.geometry.center;
  heading->y = headingY(app_.geometry);
  heading->alpha = alpha;
  return heading;
}

void SelectionScreens::keepClearOfBack(Buttons& buttons) {
  // Where the screen is cut short at the top (4:3 to 3:2) the top choice would reach under the back
  // button in the corner: the choices move down to clear it, and shrink together if they must.
  constexpr float kGap = 3;
  const engine::ImageRef& back = app_.chrome.backButton;
  if (buttons.empty() || !back || !back->isVisible) return;
  // From where they were laid out, so a turned screen fits them afresh.
  for (const engine::ImageRef& button : buttons) {
    for (const auto& [object, y] : laidOutY_)
      if (object == button.get()) button->y = y;
    // Full size again before measuring; otherwise the shrink of an earlier call would be counted
    // twice.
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
  // Two ways to need no move: the set starts below the corner, or it lies wholly to the right of
  // it.
  if (top >= clearTop || left >= corner.xMax + kGap) return;
  // The range buttons around a centre of 160 span 28.5 to 321.5. With the corner ending at 50 and
  // the screen edge at 340, 284 is left for 293, a scale of about 0.97. With room to spare the
  // scale stays 1 and the set only moves.
  const float scale = std::min(1.0f, (app_.geometry.screenEdgeY - kGap - clearTop) / (bottom - top));
  for (const engine::ImageRef& button : buttons) {
    // Offsets from the old top shrink alike, so order and proportions hold. In that example the
    // first centre, 75, goes to 53 + 46.5 * 0.969, about 98.
    button->y = clearTop + (button->y - top) * scale;
    button->xScale = button->yScale = scale;
  }
}

void SelectionScreens::relayout(const ScreenGeometry& before) {
  // app_.geometry must hold the new shape by now and before the old one, as the moves are
  // differences between the two.
  const ScreenGeometry& g = app_.geometry;
  engine::Tweens& tweens = app_.engine().tweens();
  // Empty and already removed headings are passed over; the others move by the change in their
  // place, for example from 26 to 6 if the origin goes from 0 to -20.
  for (const engine::ImageRef& heading : {gameTitle_, rangeTitle_, modeTitle_})
    if (heading && !heading->isRemoved()) tweens.shift(*heading, Property::Y, headingY(g) - headingY(before));
  if (const engine::GroupRef& panel = app_.groups.underlineGroup)
    tweens.retarget(*panel, Property::Y, before.underlinePositionTop, g.underlinePositionTop);
  // Can be repeated without drift, since the fit starts from laidOutY_ and not from the current
  // places. The select buttons have no entries there and take no part.
  for (Buttons* buttons : {&gameButtons_, &rangeButtons_, &modeButtons_}) keepClearOfBack(*buttons);
}

void SelectionScreens::removeButtons(Buttons& buttons) {
  for (const engine::ImageRef& button : buttons) {
    // Erased along with the button: a new one at the same address would otherwise find an old
    // height.
    std::erase_if(laidOutY_, [&](const auto& entry) { return entry.first == button.get(); });
    button->removeSelf();
  }
  buttons.clear();
}

void SelectionScreens::removeHeading(engine::ImageRef& heading) {
  if (heading) heading->removeSelf();
  heading.reset();
}

void SelectionScreens::slideIn(const engine::GroupRef& group) {
  group->toFront();
  easeTo(app_.engine(), group, {{Property::X, 0}, {Property::Alpha, 1}}, kSlideMs);
}

void SelectionScreens::placeCursor(const engine::ImageRef& cursor, const engine::ImageRef& onButton) {
  if (!cursor || !onButton) return;
  // The button's group is still sliding; the cursor waits where the button will come to rest.
  cursor->x = onButton->x;
  cursor->y = onButton->y;
  cursor->toFront();
}

void SelectionScreens::activateChooseScreen(Screen screen, const char* cursorTarget, const engine::ImageRef& onButton) {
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
    // Lasts as long as slideIn's ease, so input opens when the buttons come to rest.
    engine.timers().after(
        kSlideMs, [this, screen] { app_.director.arrived(screen); }, lifetime_);
  }
}

void SelectionScreens::fadeOutGameTitle() {
  if (!gameTitle_) return;
  // A second reference for the callback: the member is emptied at once, so a new heading can be
  // made while this one fades.
  engine::ImageRef heading = gameTitle_;
  gameTitle_.reset();
  easeTo(app_.engine(), heading, {{Property::Alpha, 0}}, kSlideMs, [heading] { heading->removeSelf(); });
}

void SelectionScreens::fadeOutSmallCursor() {
  const engine::ImageRef& small = app_.chrome.smallCursor;
  if (!small) return;
  // Tweens already on the cursor would work against this fade, so they go first.
  app_.engine().tweens().cancelAll(small.get());
  easeTo(app_.engine(), small, {{Property::Alpha, 0}}, kCursorOutMs);
}

void SelectionScreens::hideSmallCursor() {
  const engine::ImageRef& small = app_.chrome.smallCursor;
  if (!small) return;
  app_.engine().tweens().cancelAll(small.get());
  small->alpha = 0;
}

void SelectionScreens::hideBigCursor() {
  const engine::ImageRef& big = app_.chrome.bigCursor;
  if (!big) return;
  app_.engine().tweens().cancelAll(big.get());
  big->alpha = 0;
}

// --- the select screen ---

void SelectionScreens::selectAnimation1() {
  engine::Engine& engine = app_.engine();
  // First of three steps, each started by the end of the one before: question, panel to the
  // middle, buttons in.
  easeTo(engine, whatDoYouWant_,
         {{Property::Alpha, 1}, {Property::X, app_.geometry.center}, {Property::Y, engine.area().contentHeight / 2.5f}},
         kSlideMs, [this] { selectAnimation2(); });
  app_.buttonDispatcher().audio().play(whatWouldYouLikeSound_, 18);
  updateSelectScreenButtons();
}

void SelectionScreens::selectAnimation2() {
  easeTo(app_.engine(), app_.groups.underlineGroup, {{Property::Y, app_.geometry.underlinePositionMid}}, kPanelMs,
         [this] { selectAnimation3(); });
}

void SelectionScreens::selectAnimation3() {
  engine::Engine& engine = app_.engine();
  slideIn(app_.groups.selectButtons);
  app_.buttonDispatcher().audio().play(app_.sounds().numbersOrPicturesSound, 19);
  if (!app_.isRemoteDriven()) {
    // On touch devices the back button's fade doubles as the clock for the arrival.
    easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 1}}, 1100,
           [this] { app_.director.arrived(Screen::Select); });
    return;
  }
  app_.screen.currentCursorSelect = "colors";
  const engine::ImageRef& small = app_.chrome.smallCursor;
  if (!selectButtons_.empty()) placeCursor(small, selectButtons_.front());
  app_.menuHandOvers().installSelectRoute();
  easeTo(
      engine, small, {{Property::Alpha, 1}}, kCursorFadeMs, [this] { app_.menuHandOvers().pulseSmallCursor(); },
      kCursorDelayMs);
  engine.timers().after(
      kRemoteActiveMs, [this] { app_.director.arrived(Screen::Select); }, lifetime_);
}

void SelectionScreens::updateSelectScreenButtons() {
  engine::Engine& engine = app_.engine();
  const engine::ContentArea& area = engine.area();
  engine::Group& group = *app_.groups.selectButtons;
  removeButtons(selectButtons_);
  struct Spec {
    const char* image;
    const char* name;
    float x;
  };
  for (const Spec& spec : {Spec{"colorsButton.png", "colors", area.contentWidth / 3.85f},
                           Spec{"shapesButton.png", "shapes", area.contentWidth / 1.35f}}) {
    engine::ImageRef button = engine.display().newImage(&group, std::string(kUI) + spec.image, 163, 67);
    button->name = spec.name;
    button->x = spec.x;
    button->y = area.contentHeight / 1.2f;
    app_.buttonDispatcher().attach(*button);
    selectButtons_.push_back(button);
  }
}

void SelectionScreens::closeSelectScreen() {
  engine::Engine& engine = app_.engine();
  hideSmallCursor();
  app_.menuHandOvers().removeSelectRoute();
  const ScreenGeometry& g = app_.geometry;
  // Match up means a forward move, with the panel at the top; otherwise it goes low.
  float panelY = app_.director.isUp(Screen::Match) ? g.underlinePositionTop : g.underlinePositionLow;
  easeTo(engine, app_.groups.underlineGroup, {{Property::Y, panelY}}, kPanelMs);
  easeTo(engine, app_.groups.selectButtons, {{Property::X, -kGoneX}, {Property::Alpha, 0}}, kSlideMs);
  // The question is put back only after the fade, so it does not jump while visible. The
  // choose-game screen also starts from that callback, once the question is gone.
  easeTo(engine, whatDoYouWant_, {{Property::Alpha, 0}}, kSlideMs, [this] { resetYPosition(); });
}

void SelectionScreens::resetYPosition() {
  whatDoYouWant_->y = kQuestionWaitY;
  if (app_.director.isUp(Screen::Match)) updateChooseGameButtons();
}

void SelectionScreens::destroySelectButtons() { removeButtons(selectButtons_); }

// --- choose a game ---

void SelectionScreens::updateChooseGameButtons() {
  engine::Engine& engine = app_.engine();
  // closeSelectScreen leaves the buttons in place for the slide out; on the forward path they are
  // cleared here.
  destroySelectButtons();
  // Coming back from the range or mode screen the heading is there at once.
  bool fromSelect = app_.director.isUp(Screen::Match);
  removeHeading(gameTitle_);
  gameTitle_ = makeHeading("chooseAGame.png", fromSelect ? 0 : 1);
  if (fromSelect) easeTo(engine, gameTitle_, {{Property::Alpha, 1}}, kSlideMs);

  engine::Group& group = *app_.groups.chooseGameButtons;
  removeButtons(gameButtons_);
  // Reads the chosen family, which must be recorded before this runs. At least one game has to
  // come back, because front() is used below without a check.
  const std::vector<const GameMode*> games = gameModesOf(app_.game().options().family);
  for (const GameMode* game : games)
    gameButtons_.push_back(makeButton(group, {game->buttonPicture, game->button, game->buttonDy}));
  // Fitted once, after the last button, since the scale depends on the whole set.
  keepClearOfBack(gameButtons_);
  if (!app_.isRemoteDriven()) easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 1}}, kSlideMs);

  slideIn(app_.groups.chooseGameButtons);
  app_.director.closeInput();
  activateChooseScreen(Screen::Match, games.front()->button, gameButtons_.front());
  // Told last: fromSelect above depends on the director still holding the screen the player came
  // from.
  app_.director.show(Screen::Match);
}

void SelectionScreens::closeChooseGameScreen() {
  engine::Engine& engine = app_.engine();
  // The director already names the destination here: Range or Mode is a forward move, anything
  // else a return to the select screen.
  const Screen state = app_.director.current();
  if (state == Screen::Range || state == Screen::Mode) {
    // The buttons stay until the slide ends, since removing them now would empty the group in
    // view.
    easeTo(engine, app_.groups.chooseGameButtons, {{Property::X, -kGoneX}, {Property::Alpha, 0}}, kSlideMs,
           [this] { destroyChooseGameButtons(); });
    if (state == Screen::Range) {
      // Placed on the right, as an earlier visit may have left the group on the left.
      app_.groups.chooseRangeButtons->x = kParkedX;
      updateChooseRangeButtons();
    } else {
      app_.groups.chooseModeButtons->x = kParkedX;
      updateChooseModeButtons();
    }
    return;
  }
  // Back to the select screen; the dispatcher clears this screen away.
  easeTo(engine, app_.groups.underlineGroup, {{Property::Y, app_.geometry.underlinePositionLow}}, kPanelMs);
  app_.groups.selectButtons->alpha = 0;
  whatDoYouWant_->alpha = 0;
  const engine::ImageRef& big = app_.chrome.bigCursor;
  engine.tweens().cancelAll(big.get());
  easeTo(engine, big, {{Property::Alpha, 0}}, kCursorOutMs);
  app_.menuHandOvers().removeMenuRoute();
}

void SelectionScreens::destroyChooseGameButtons() {
  removeButtons(gameButtons_);
  // On the way to the mode screen the group waits on the left, where a back move enters; otherwise
  // on the right.
  app_.groups.chooseGameButtons->x = app_.director.isUp(Screen::Mode) ? -kParkedX : kParkedX;
}

// --- choose a range ---

void SelectionScreens::updateChooseRangeButtons() {
  engine::Engine& engine = app_.engine();
  // The headings share one place at the top, so the former must go before the new one shows.
  removeHeading(gameTitle_);
  removeHeading(rangeTitle_);
  rangeTitle_ = makeHeading("chooseARange.png", 1);
  engine::Group& group = *app_.groups.chooseRangeButtons;
  removeButtons(rangeButtons_);
  // Centres 100 apart with a height of 93 leave 7 between the buttons.
  rangeButtons_ = makeChooseButtons(
      group, {{"upTo3.png", "upToThree", -85}, {"upTo5.png", "upToFive", 15}, {"upTo10.png", "upToTen", 115}});
  if (!app_.isRemoteDriven()) easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 1}}, kSlideMs);
  slideIn(app_.groups.chooseRangeButtons);
  app_.director.closeInput();
  activateChooseScreen(Screen::Range, "threeChosen", rangeButtons_.front());
  app_.director.show(Screen::Range);
}

void SelectionScreens::closeChooseRangeScreen() {
  engine::Engine& engine = app_.engine();
  if (app_.director.isUp(Screen::Mode)) {
    easeTo(engine, app_.groups.chooseRangeButtons, {{Property::X, -kGoneX}, {Property::Alpha, 0}}, kSlideMs,
           [this] { destroyChooseRangeButtons(); });
    app_.groups.chooseModeButtons->x = kParkedX;
    updateChooseModeButtons();
    return;
  }
  easeTo(engine, app_.groups.chooseRangeButtons, {{Property::X, kGoneX}, {Property::Alpha, 0}}, kSlideMs,
         [this] { destroyChooseRangeButtons(); });
  // Removed at once and not at the end of the slide, as the game heading takes the same place
  // right away.
  removeHeading(rangeTitle_);
  app_.groups.chooseGameButtons->x = -kParkedX;
  updateChooseGameButtons();
}

void SelectionScreens::destroyChooseRangeButtons() {
  removeButtons(rangeButtons_);
  if (!app_.director.isUp(Screen::Range)) removeHeading(rangeTitle_);
  app_.groups.chooseRangeButtons->x = app_.director.isUp(Screen::Mode) ? -kParkedX : kParkedX;
}

// --- choose a mode ---

void SelectionScreens::updateChooseModeButtons() {
  // This screen follows either the game or the range screen, so both headings are cleared.
  removeHeading(gameTitle_);
  removeHeading(rangeTitle_);
  removeHeading(modeTitle_);
  modeTitle_ = makeHeading("chooseAMode.png", 1);
  engine::Group& group = *app_.groups.chooseModeButtons;
  removeButtons(modeButtons_);
  modeButtons_ = makeChooseButtons(
      group, {{"traditionalModeButton.png", "traditionalChosen", -50}, {"showMeModeButton.png", "showMeChosen", 50}});
  // No back button fade here: the game and range screens, which lead here, have started it
  // already.
  slideIn(app_.groups.chooseModeButtons);
  app_.director.closeInput();
  activateChooseScreen(Screen::Mode, "traditionalChosen", modeButtons_.front());
  app_.director.show(Screen::Mode);
}

void SelectionScreens::closeChooseModeScreen() {
  engine::Engine& engine = app_.engine();
  // Detached first, since the fade outlasts this call and a new heading may be made meanwhile.
  if (modeTitle_) {
    engine::ImageRef heading = modeTitle_;
    modeTitle_.reset();
    easeTo(engine, heading, {{Property::Alpha, 0}}, kSlideMs, [heading] { heading->removeSelf(); });
  }
  if (app_.director.isUp(Screen::Game)) {
    easeTo(engine, app_.groups.underlineGroup, {{Property::Y, app_.geometry.underlinePositionLow}}, kPanelMs);
    // gameStartAnim1 waits for the end of the slide, so the game's start does not overlap the
    // leaving buttons.
    easeTo(engine, app_.groups.chooseModeButtons, {{Property::X, -kGoneX}, {Property::Alpha, 0}}, kSlideMs, [this] {
      // The mode buttons have no use during the game; the next entry makes new ones.
      removeButtons(modeButtons_);
      app_.menuHandOvers().gameStartAnim1();
    });
    if (!app_.isRemoteDriven()) easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 0}}, kSlideMs);
    app_.director.closeInput();
    engine.tweens().cancelAll(app_.chrome.bigCursor.get());
    easeTo(engine, app_.chrome.bigCursor, {{Property::Alpha, 0}}, kCursorOutMs);
    app_.menuHandOvers().removeMenuRoute();
    return;
  }
  // The mode buttons leave to the right while the earlier screen already comes in from the left.
  easeTo(engine, app_.groups.chooseModeButtons, {{Property::X, kGoneX}, {Property::Alpha, 0}}, kSlideMs,
         [this] { destroyChooseModeButtons(); });
  reenterBeforeModeScreen();
}

void SelectionScreens::destroyChooseModeButtons() {
  removeButtons(modeButtons_);
  app_.groups.chooseModeButtons->x = kParkedX;
}

void SelectionScreens::reenterBeforeModeScreen() {
  if (modeTitle_) removeHeading(modeTitle_);
  // Numbers games pass through the range screen, the others come straight from the game choice;
  // the way back mirrors that.
  if (app_.game().options().numbersGames()) {
    // Waiting on the left makes the slide to x 0 read as going back.
    app_.groups.chooseRangeButtons->x = -kParkedX;
    updateChooseRangeButtons();
  } else {
    app_.groups.chooseGameButtons->x = -kParkedX;
    updateChooseGameButtons();
  }
}

}  // namespace flindle
