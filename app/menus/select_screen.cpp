/*
 * Shows a question with two answer buttons and records the chosen family in the game's options.
 * createGroup must run before loadSelectScreen, which fills the group and parks it off screen to
 * the left. Opening is a chain of eases, each started by the end of the one before: question,
 * panel, buttons. Closing asks the director where the player is going, so a forward choice shows
 * the next screen before it closes this one; the choose-game buttons are then built once the
 * question has faded out.
 */
#include "app/menus/select_screen.h"

#include <string>

#include "app/audio/sounds.h"
#include "app/menus/button_dispatcher.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_audio.h"
#include "app/menus/menu_services.h"
#include "app/menus/title_screen.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;
using Side = SelectionParts::Side;

namespace {
const char* const kUI = "Images/UI/";
const char* const kQuestionClip = "Audio/whatDoYouWantToPlay.mp3";
}  // namespace

void SelectScreen::createGroup() { group_ = app_.engine().display().newGroup(); }

void SelectScreen::loadSelectScreen() {
  engine::Engine& engine = app_.engine();
  const engine::ContentArea& area = engine.area();
  engine::GroupRef& group = group_;
  // The question is not put in group_, so it moves and fades on its own while the buttons slide.
  whatDoYouWant_ = engine.display().newImage(nullptr, std::string(kUI) + "whatDoYouWant.png", 354, 199);
  whatDoYouWant_->tint = SelectionParts::kHeadingTint;
  whatDoYouWant_->x = app_.geometry.center;
  whatDoYouWant_->y = kQuestionWaitY;
  whatDoYouWant_->alpha = 0;

  orImage_ = engine.display().newImage(group.get(), std::string(kUI) + "orImage.png", 40, 26);
  // Halfway between the two buttons' centres: at a content width of 480 they stand at about 125
  // and 356, so this is about 240.
  orImage_->x = (area.contentWidth / 3.85f + area.contentWidth / 1.35f) / 2;
  orImage_->y = area.contentHeight / 1.2f;

  whatWouldYouLikeSound_ = engine.mixer().load(kQuestionClip);
  SelectionParts::waitOffScreen(*group, Side::Left);
}

void SelectScreen::openSelectScreen() {
  engine::Engine& engine = app_.engine();
  easeTo(engine, whatDoYouWant_,
         {{Property::Alpha, 1}, {Property::X, app_.geometry.center}, {Property::Y, engine.area().contentHeight / 2.5f}},
         SelectionParts::kSlideMs, [this] { movePanelToMiddle(); });
  app_.buttonDispatcher().audio().play(whatWouldYouLikeSound_, 18);
  // Built while the group is still off screen; it slides in only after the question (700 ms) and
  // the panel (900 ms) are done.
  updateSelectScreenButtons();
}

void SelectScreen::movePanelToMiddle() {
  easeTo(app_.engine(), app_.chrome.underlineGroup, {{Property::Y, app_.geometry.underlinePositionMid}},
         SelectionParts::kPanelMs, [this] { slideButtonsIn(); });
}

void SelectScreen::slideButtonsIn() {
  parts_.slideIn(group_);
  app_.buttonDispatcher().audio().play(app_.sounds().numbersOrPicturesSound, 19);
  if (!app_.isRemoteDriven()) {
    // The back button's fade also times the arrival: 1100 ms against the 700 ms slide, so the
    // buttons are at rest before input opens.
    easeTo(app_.engine(), app_.chrome.backButton, {{Property::Alpha, 1}}, 1100,
           [this] { app_.director.arrived(Screen::Select); });
    return;
  }
  app_.menuHandOvers().installSelectRoute();
  parts_.arriveUnderCursor(Screen::Select, "colors", selectButtons_.empty() ? nullptr : selectButtons_.front(),
                           SelectionParts::CursorSize::Small);
}

void SelectScreen::updateSelectScreenButtons() {
  engine::Engine& engine = app_.engine();
  const engine::ContentArea& area = engine.area();
  engine::Group& group = *group_;
  // Clearing the old pair first lets this run again without doubling the buttons.
  parts_.removeButtons(selectButtons_);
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

void SelectScreen::closeSelectScreen() {
  engine::Engine& engine = app_.engine();
  parts_.hideSmallCursor();
  app_.menuHandOvers().removeSelectRoute();
  const ScreenGeometry& g = app_.geometry;
  // On the way back this runs before the title is shown; Match is not up then, so the panel goes
  // low.
  float panelY = app_.director.isUp(Screen::Match) ? g.underlinePositionTop : g.underlinePositionLow;
  easeTo(engine, app_.chrome.underlineGroup, {{Property::Y, panelY}}, SelectionParts::kPanelMs);
  parts_.slideOut(group_, Side::Left);
  easeTo(engine, whatDoYouWant_, {{Property::Alpha, 0}}, SelectionParts::kSlideMs, [this] { resetYPosition(); });
}

void SelectScreen::resetYPosition() {
  // Moved only after the fade, or the question would jump away while still visible.
  whatDoYouWant_->y = kQuestionWaitY;
  if (app_.director.isUp(Screen::Match)) app_.chooseGameScreen().updateChooseGameButtons();
}

void SelectScreen::destroySelectButtons() { parts_.removeButtons(selectButtons_); }

bool SelectScreen::press(const ButtonEvent& event) {
  return parts_.takeChoice(event, Screen::Select, [this](const ChoiceRow& row) { choose(row); });
}

void SelectScreen::choose(const ChoiceRow& row) {
  MenuHandOvers& handOvers = app_.menuHandOvers();
  handOvers.removeSelectRoute();
  parts_.fadeOutSmallCursor();
  if (app_.isRemoteDriven()) handOvers.installMenuRoute();
  // std::get throws if the row holds another type, so the rows of this screen must carry a
  // GameFamily.
  app_.game().options().family = std::get<GameFamily>(row.value);
  app_.director.show(row.next);
  closeSelectScreen();
  parts_.fadeOutBackButton();
  app_.director.closeInput();
  app_.titleScreen().bgAnimationStart();
}

void SelectScreen::back() {
  parts_.hideSmallCursor();
  closeSelectScreen();
  parts_.fadeOutBackButton();
  destroySelectButtons();
  app_.director.show(Screen::Title);
  app_.director.closeInput();
}

}  // namespace flindle
