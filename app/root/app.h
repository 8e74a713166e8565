#pragma once
// The whole game for one run: the composition root. It owns the shared state, the engine and every
// subsystem, and is the one place that knows them all; each subsystem reaches the others only
// through its folder's narrow interface, which the App implements. Several apps can live side by
// side in one process, each with its own clock, files and random generator.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game/game_services.h"
#include "app/parents/parents_services.h"
#include "app/promo/promo_services.h"
#include "app/shell/app_state.h"
#include "engine/core/engine.h"

namespace flindle {

class Startup;
class Sounds;
class TitleScreen;
class ButtonDispatcher;
class MenuHandOvers;
class AppHandOvers;
class CardCatalogue;
class MatchingGame;
class PromoButton;
class PromoUpfrontScreen;
class RateUpfrontScreen;
class FirstInput;
class AlertLink;
class PromoKit;
class ParentalGate;
class ParentsMenu;
class Remote;
class SelectScreen;
class ChooseGameScreen;
class ChooseRangeScreen;
class ChooseModeScreen;
class GameScreen;
class TurnMeCover;

struct AppOptions {
  std::string edition = "Google Play";
  std::optional<std::string> bundleID;  // overrides the edition's
  engine::EngineOptions engine;
};

class App final : public PromoServices {
 public:
  App(engine::Platform& platform, AppOptions options);
  ~App();

  // Loads the records, decides the device facts, gives the shared values their start values,
  // creates the display groups and calls init.
  void start();
  // One 1/60 s frame.
  void step();

  // Every change of `currentState` is reported to the observer (the runner's "state" lines).
  void setStateObserver(std::function<void(const std::string&)> observer);

  Startup& startup() { return *startup_; }
  Sounds& sounds() override { return *sounds_; }
  TitleScreen& titleScreen() override { return *titleScreen_; }
  SelectScreen& selectScreen() override { return *selectScreen_; }
  ChooseGameScreen& chooseGameScreen() override { return *chooseGameScreen_; }
  ChooseRangeScreen& chooseRangeScreen() override { return *chooseRangeScreen_; }
  ChooseModeScreen& chooseModeScreen() override { return *chooseModeScreen_; }
  ButtonDispatcher& buttonDispatcher() override { return *buttonDispatcher_; }
  MenuHandOvers& menuHandOvers() override;
  CardCatalogue& cardCatalogue() override { return *cardCatalogue_; }
  MatchingGame& game() override { return *game_; }
  PromoButton& promoButton() { return *promoButton_; }
  PromoUpfrontScreen& promoUpfrontScreen() { return *promoUpfrontScreen_; }
  RateUpfrontScreen& rateUpfrontScreen() { return *rateUpfrontScreen_; }
  AlertLink& alertLink() { return *alertLink_; }
  PromoKit& promoKit() override { return *promoKit_; }
  ParentalGate& parentalGate() override { return *parentalGate_; }
  ParentsMenu& parentsMenu() override { return *parentsMenu_; }
  Remote& remote() { return *remote_; }
  FirstInput& firstInput() { return *firstInput_; }

 private:
  // The screen changed shape: the shared geometry is worked out again and every screen places
  // what hangs on the screen's edges anew.
  void relayout();

  AppOptions options_;
  engine::Lifetime lifetime_;
  std::unique_ptr<Startup> startup_;
  std::unique_ptr<Sounds> sounds_;
  std::unique_ptr<TitleScreen> titleScreen_;
  std::unique_ptr<SelectScreen> selectScreen_;
  std::unique_ptr<ChooseGameScreen> chooseGameScreen_;
  std::unique_ptr<ChooseRangeScreen> chooseRangeScreen_;
  std::unique_ptr<ChooseModeScreen> chooseModeScreen_;
  std::unique_ptr<GameScreen> gameScreen_;
  std::unique_ptr<ButtonDispatcher> buttonDispatcher_;
  std::unique_ptr<AppHandOvers> menuHandOvers_;
  std::unique_ptr<CardCatalogue> cardCatalogue_;
  std::unique_ptr<MatchingGame> game_;
  std::unique_ptr<PromoButton> promoButton_;
  std::unique_ptr<PromoUpfrontScreen> promoUpfrontScreen_;
  std::unique_ptr<RateUpfrontScreen> rateUpfrontScreen_;
  std::unique_ptr<AlertLink> alertLink_;
  std::unique_ptr<ParentalGate> parentalGate_;
  std::unique_ptr<ParentsMenu> parentsMenu_;
  std::unique_ptr<Remote> remote_;
  std::unique_ptr<FirstInput> firstInput_;
  std::unique_ptr<TurnMeCover> turnMe_;
  std::unique_ptr<PromoKit> promoKit_;  // last: its callbacks end before anything they reach
};

}  // namespace flindle
