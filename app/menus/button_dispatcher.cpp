#include "app/menus/button_dispatcher.h"

#include <variant>

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "app/menus/choice_rows.h"
#include "app/menus/handovers.h"
#include "app/menus/menu_audio.h"
#include "app/menus/menu_services.h"
#include "app/menus/selection_screens.h"
#include "app/menus/title_screen.h"
#include "app/menus/upfront_areas.h"
#include "app/shell/ease_to.h"
#include "engine/input/event.h"

namespace flindle {

using engine::Property;

void ButtonDispatcher::attach(engine::DisplayObject& button) {
  button.setTouchListener(
      [this](const engine::TouchEvent& touch) { return buttonTouched(ButtonEvent::fromTouch(touch)); });
}

void ButtonDispatcher::attachKeys() {
  engine::Engine& engine = app_.engine();
  if (app_.deviceFlags.isTvBox) {
    engine.events().add(
        "onFTVKey", [this](const engine::Event& e) { return buttonTouched(ButtonEvent::fromRemoteKey(e)); }, lifetime_);
  } else if (app_.version.can.rawKeysToButtons) {
    engine.input().addKeyListener(
        [this](const engine::KeyEvent& k) { return buttonTouched(ButtonEvent::fromRawKey(k)); }, lifetime_);
  }
}

bool ButtonDispatcher::isPress(const ButtonEvent& event) const {
  if (!app_.director.inputOpen()) return false;
  if (event.phase == "began") return true;
  return event.keyName && event.phase == "down" && *event.keyName != "menu";
}

bool ButtonDispatcher::buttonTouched(const ButtonEvent& event) {
  bool backEvent = event.keyName ? (*event.keyName == "buttonB" || *event.keyName == "back") : event.name == "back";
  bool handled = backEvent && app_.version.can.backKeyHandled && !app_.deviceFlags.isTvBox;
  if (isPress(event)) route(event);
  return handled;
}

bool ButtonDispatcher::cursorOn(const ButtonEvent& event, const char* target, Screen state) const {
  if (!event.keyName) return false;
  if (app_.screen.currentCursorSelect != target || !app_.director.isUp(state)) return false;
  return *event.keyName == "buttonA" || (app_.deviceFlags.isTvBox && *event.keyName == "select");
}

bool ButtonDispatcher::gateHidden() const {
  const engine::GroupRef& gate = app_.groups.parentalGateGroup;
  return !gate || gate->alpha == 0;
}

bool ButtonDispatcher::answerOnEveryScreen(const ButtonEvent& e) {
  const Screen state = app_.director.current();
  const bool touch = !e.keyName;
  const std::string key = e.keyName.value_or("");
  // The offers take their own back keys too (UpfrontKeys); here a back key only keeps them up.
  const bool backKey = key == "buttonB" || key == "back";
  auto touched = [&](const char* name) { return touch && e.name == name; };
  const ScreenGeometry& g = app_.geometry;
  auto inWindow = [&] { return e.position && inUpfrontWindowArea(e.position->x, e.position->y, g.halfW, g.halfH); };
  auto inExit = [&] { return e.position && inUpfrontExitArea(e.position->x, e.position->y, g.halfW, g.halfH); };
  MenuAudio& audio = audio_;
  MenuHandOvers& handOvers = app_.menuHandOvers();

  if (touched("privacyPolicy")) {
    audio.linkClick();
    openLink(handOvers.promotionLink("privacyPolicy"));
  } else if (touched("rateApp") && e.id == kWindowId) {
    // Only while its screen is up: a closed offer still fades out under the title for a moment.
    if (state == Screen::RateMenu && inWindow() && gateHidden()) {
      rememberWindowPress(e);
      app_.screen.nextScene = GateDestination::RateApp;
      audio.click(MenuAudio::kUpfrontClickChannel);
      handOvers.openParentalGate();
    }
  } else if (touched("rateApp")) {
    audio.linkClick();
    openLink(handOvers.promotionLink("rateThisAppURL"));
    app_.savedData.setBool("showRateUpfront", false);
    app_.savedData.save();
  } else if (touched("promoApp")) {
    if (e.id == kWindowId && state == Screen::PromoMenu && inWindow() && gateHidden()) {
      rememberWindowPress(e);
      app_.screen.nextScene = GateDestination::PromoApp;
      audio.click(MenuAudio::kUpfrontClickChannel);
      handOvers.openParentalGate();
    }
  } else if (touched("closeOffer")) {
    // The offers' close buttons: the one whose screen is up closes it.
    if (gateHidden() && (state == Screen::RateMenu || state == Screen::PromoMenu)) {
      rememberWindowPress(e);
      app_.director.closeInput();
      audio.click(MenuAudio::kUpfrontClickChannel);
      if (state == Screen::RateMenu) handOvers.closeRateUpfront();
      else handOvers.closePromoUpfront();
    }
  } else if (touched("rateExit") || (backKey && state == Screen::RateMenu)) {
    if (touch && state == Screen::RateMenu && inExit() && gateHidden() && !isWindowPress(e)) {
      app_.director.closeInput();
      audio.click(MenuAudio::kUpfrontClickChannel);
      handOvers.closeRateUpfront();
    }
  } else if (touched("promoExit") || (backKey && state == Screen::PromoMenu)) {
    if (touch && state == Screen::PromoMenu && inExit() && gateHidden() && !isWindowPress(e)) {
      app_.director.closeInput();
      audio.click(MenuAudio::kUpfrontClickChannel);
      handOvers.closePromoUpfront();
    }
  } else {
    return false;
  }
  return true;
}

void ButtonDispatcher::route(const ButtonEvent& e) {
  if (answerOnEveryScreen(e)) return;
  if (app_.director.press(e)) return;
  // The gate takes its own back keys (ParentalGate::gateKey).
  if (e.isBack() && !(e.keyName && app_.director.isUp(Screen::ParentalGate))) {
    app_.director.back();
    audio_.click();
    return;
  }
  const Screen state = app_.director.current();
  Sounds& sounds = app_.sounds();
  for (const ChoiceRow& row : choiceRows()) {
    bool touchedHere = e.touched(row.button) && (!row.touchOnlyThere || state == row.state);
    if (!touchedHere && !cursorOn(e, row.cursorTarget, row.state)) continue;
    choose(row);
    audio_.play(sounds.*row.voice, row.channel);
    audio_.click();
    break;
  }
}

void ButtonDispatcher::rememberWindowPress(const ButtonEvent& event) {
  windowPressFrame_ = app_.engine().frameCount();
  windowPressAt_ = event.position.value_or(engine::Point{});
}

bool ButtonDispatcher::isWindowPress(const ButtonEvent& event) const {
  if (!event.position || windowPressFrame_ != app_.engine().frameCount()) return false;
  return event.position->x == windowPressAt_.x && event.position->y == windowPressAt_.y;
}

void ButtonDispatcher::openLink(const std::string& url) {
  if (!url.empty()) app_.engine().openURL(url);
}

void ButtonDispatcher::choose(const ChoiceRow& row) {
  if (const auto* family = std::get_if<GameFamily>(&row.value)) return chooseType(*family, row.next);
  if (const auto* game = std::get_if<const GameMode*>(&row.value)) return chooseGame(**game, row.next);
  if (const auto* mode = std::get_if<PlayMode>(&row.value)) return chooseMode(*mode, row.next);
  chooseRange(std::get<int>(row.value), row.next);
}

void ButtonDispatcher::chooseType(GameFamily family, Screen next) {
  SelectionScreens& screens = app_.selectionScreens();
  MenuHandOvers& handOvers = app_.menuHandOvers();
  handOvers.removeSelectRoute();
  screens.fadeOutSmallCursor();
  if (app_.isRemoteDriven()) handOvers.installMenuRoute();
  app_.game().options().family = family;
  app_.director.show(next);
  screens.closeSelectScreen();
  easeTo(app_.engine(), app_.chrome.backButton, {{Property::Alpha, 0}}, 700);
  app_.director.closeInput();
  app_.titleScreen().bgAnimationStart();
}

void ButtonDispatcher::chooseGame(const GameMode& game, Screen next) {
  SelectionScreens& screens = app_.selectionScreens();
  app_.game().options().game = &game;
  app_.director.show(next);
  screens.hideBigCursor();
  screens.closeChooseGameScreen();
  app_.director.closeInput();
}

void ButtonDispatcher::chooseRange(int range, Screen next) {
  SelectionScreens& screens = app_.selectionScreens();
  app_.game().options().range = range;
  app_.director.show(next);
  screens.hideBigCursor();
  screens.closeChooseRangeScreen();
  app_.director.closeInput();
}

void ButtonDispatcher::chooseMode(PlayMode mode, Screen next) {
  SelectionScreens& screens = app_.selectionScreens();
  app_.engine().mixer().fadeOut(1, 1000);
  app_.game().options().mode = mode;
  app_.director.show(next);
  screens.hideBigCursor();
  screens.closeChooseModeScreen();
  app_.director.closeInput();
}

}  // namespace flindle
