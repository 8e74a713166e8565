#include "app/menus/handovers.h"

#include "app/menus/menu_tweens.h"
#include "app/menus/selection_screens.h"
#include "app/menus/title_screen.h"
#include "app/shell/app.h"

namespace flindle {

void MenuHandOvers::log(const char* message) { app_.engine().diagnostics().log(message); }

void MenuHandOvers::gameStartAnim1() {
  log("game opening: stand-in until the game lands");
  engine::Engine& engine = app_.engine();
  engine.timers().after(
      kFirstBoardMs,
      [this] {
        if (app_.currentState() != "game") return;
        if (!app_.isRemoteDriven()) easeTo(app_.engine(), app_.titleScreen().elements().backButton,
                                           {{engine::Property::Alpha, 1}}, 700);
        app_.titleScreen().makeButtonsActive();
      },
      lifetime_);
}

void MenuHandOvers::closeGameScreen() {
  lifetime_.reset();  // whatever the game had pending ends with it
  app_.engine().timers().after(
      kLeaveGameMs,
      [this] {
        app_.screen.buttonsActive = false;
        app_.selectionScreens().selectAnimation1();
        app_.setState("select");
      },
      lifetime_);
}

void MenuHandOvers::openParentalGate() {
  log("parental gate: stand-in until the parents area lands");
  app_.screen.prevState = app_.currentState();
  app_.setState("parentalGate");
}

void MenuHandOvers::closeRateUpfront() {
  app_.setState("title");
  app_.titleScreen().showPlainTitle();
}

void MenuHandOvers::closePromoUpfront() {
  app_.setState("title");
  app_.titleScreen().showPlainTitle();
}

void MenuHandOvers::showPromoUpfront() { log("promotion upfront due: not built yet, the plain title shows"); }

void MenuHandOvers::showRateUpfront() { log("rating upfront due: not built yet, the plain title shows"); }

void MenuHandOvers::slideInPromo() {}

void MenuHandOvers::slideOutPromo() {}

std::string MenuHandOvers::promotionLink(const char*) const { return {}; }

}  // namespace flindle
