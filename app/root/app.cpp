/*
 * Builds all the subsystems around one shared object, then starts and drives them. The constructor
 * creates them, fills the version and settings records and registers the screens with the
 * director; start then listens for resizes and runs Startup, and after that each step moves the
 * engine on by a frame. A resize works out the shared geometry again before anything is placed by
 * it.
 */
#include "app/root/app.h"

#include "app/audio/sounds.h"
#include "app/game/card_board.h"
#include "app/game/card_catalogue.h"
#include "app/game/matching_game.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/choose_mode_screen.h"
#include "app/menus/choose_range_screen.h"
#include "app/menus/game_screen.h"
#include "app/menus/select_screen.h"
#include "app/menus/title_screen.h"
#include "app/parents/parental_gate.h"
#include "app/parents/parents_menu.h"
#include "app/promo/alert_link.h"
#include "app/promo/promo_button.h"
#include "app/promo/promo_kit.h"
#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"
#include "app/remote/remote.h"
#include "app/root/first_input.h"
#include "app/root/hand_overs.h"
#include "app/root/startup.h"
#include "app/shell/screen_geometry.h"
#include "app/shell/turn_me_cover.h"
#include "engine/input/event.h"

namespace flindle {

// Members are built in the order the header declares them. Each constructor gets an App whose
// later members are still empty, so it may keep the reference but must not use a subsystem
// declared after it, nor the version record, which is filled in the body.
App::App(engine::Platform& platform, AppOptions options)
    : PromoServices(platform, options.engine),
      options_(std::move(options)),
      startup_(std::make_unique<Startup>(*this)),
      sounds_(std::make_unique<Sounds>(*this)),
      titleScreen_(std::make_unique<TitleScreen>(*this)),
      selectScreen_(std::make_unique<SelectScreen>(*this)),
      chooseGameScreen_(std::make_unique<ChooseGameScreen>(*this)),
      chooseRangeScreen_(std::make_unique<ChooseRangeScreen>(*this)),
      chooseModeScreen_(std::make_unique<ChooseModeScreen>(*this)),
      gameScreen_(std::make_unique<GameScreen>(*this)),
      buttonDispatcher_(std::make_unique<ButtonDispatcher>(*this)),
      menuHandOvers_(std::make_unique<AppHandOvers>(*this)),
      cardCatalogue_(std::make_unique<CardCatalogue>(*this)),
      game_(std::make_unique<MatchingGame>(*this)),
      promoButton_(std::make_unique<PromoButton>(*this)),
      promoUpfrontScreen_(std::make_unique<PromoUpfrontScreen>(*this)),
      rateUpfrontScreen_(std::make_unique<RateUpfrontScreen>(*this)),
      alertLink_(std::make_unique<AlertLink>(*this)),
      parentalGate_(std::make_unique<ParentalGate>(*this)),
      parentsMenu_(std::make_unique<ParentsMenu>(*this)),
      remote_(std::make_unique<Remote>(*this)),
      firstInput_(std::make_unique<FirstInput>(*this)),
      turnMe_(std::make_unique<TurnMeCover>(engine())) {
  version = buildRecordFor(options_.edition);
  // Must follow the line above, which replaces the whole record and would wipe out the override.
  if (options_.bundleID) version.bundleID = *options_.bundleID;
  buildSettings = settingsRecord();
  // Every screen, once: the director hands each its entrance, exit, presses and back action.
  director.add(Screen::Title, *titleScreen_);
  director.add(Screen::Select, *selectScreen_);
  director.add(Screen::Match, *chooseGameScreen_);
  director.add(Screen::Range, *chooseRangeScreen_);
  director.add(Screen::Mode, *chooseModeScreen_);
  director.add(Screen::Game, *gameScreen_);
  director.add(Screen::ParentalGate, *parentalGate_);
  director.add(Screen::ParentsMenu, *parentsMenu_);
  director.add(Screen::RateMenu, *rateUpfrontScreen_);
  director.add(Screen::PromoMenu, *promoUpfrontScreen_);
  // Lets the game open the select screen through a hook, without knowing the menu class.
  game_->selectEntrance = [this] { selectScreen_->openSelectScreen(); };
  savedData.setLog([this](const std::string& line) { engine().diagnostics().log(line); });
  // Links open only with https, http and the scheme of this edition's own store link.
  engine().allowURLScheme(engine::Engine::urlScheme(version.rateURL));
  // Built here rather than in the initialiser list because it needs the store from the version
  // record. Until this line promoKit() has nothing to return.
  promoKit_ = std::make_unique<PromoKit>(engine(), version.appStore);
}

// Defined here because the header only declares the subsystem types, and a unique_ptr needs the
// complete type to delete its object.
App::~App() = default;

void App::start() {
  engine().events().add(
      "resize",
      [this](const engine::Event&) {
        relayout();
        return false;
      },
      lifetime_);
  startup_->load();
  // Comes after load, which works out the geometry for the first time.
  turnMe_->update(geometry);
}

void App::relayout() {
  // The old shape is handed on as an argument while the new one already stands in `geometry`, so a
  // screen can compare the two; the assignment has to come before the calls below.
  const ScreenGeometry before = geometry;
  geometry = screenGeometryFor(engine().area(), engine().device().pixelsPerMm);
  director.relayout(before);
  // The promotion button is the title's but built by the promotion subsystem above the menus.
  promoButton_->relayout(before);
  turnMe_->update(geometry);
}

void App::step() { engine().step(); }

// Not inline in the header, as turning an AppHandOvers into its base needs the complete class.
MenuHandOvers& App::menuHandOvers() { return *menuHandOvers_; }

void App::setStateObserver(std::function<void(const std::string&)> observer) {
  // An empty observer clears the director's. Wrapped by the lambda below it would look set, and
  // the next screen change would call an empty function and throw.
  if (!observer) return director.setObserver({});
  director.setObserver([observer = std::move(observer)](Screen screen) { observer(screenName(screen)); });
}

}  // namespace flindle
