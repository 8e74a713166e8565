#pragma once
// The whole game for one run: owns the engine and the state of every subsystem, and runs start-up.
// Several apps can live side by side in one process, each with its own clock, files and random
// generator.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/game/board_state.h"
#include "app/shell/build_config.h"
#include "app/shell/saved_data.h"
#include "app/shell/shared_state.h"
#include "engine/core/engine.h"

namespace flindle {

class Startup;
class Sounds;
class TitleScreen;
class SelectionScreens;
class ButtonDispatcher;
class MenuHandOvers;
class CardCatalogue;
class MatchingGame;
class PromoButton;
class PromoUpfrontScreen;
class RateUpfrontScreen;
class AlertLink;
class PromoKit;
class ParentalGate;
class ParentsMenu;
class Remote;

struct AppOptions {
  std::string edition = "Google Play";
  std::optional<std::string> bundleID;  // overrides the edition's
  engine::EngineOptions engine;
};

class App {
 public:
  App(engine::Platform& platform, AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Loads the records, decides the device facts, gives the shared values their start values,
  // creates the display groups and calls init.
  void start();
  // One 1/60 s frame.
  void step();

  engine::Engine& engine() { return engine_; }
  const engine::Engine& engine() const { return engine_; }

  // A cursor replaces touch, and there are no parents area, promotion or upfront screens.
  bool isRemoteDriven() const { return myData.isFireTV || version.appStore == "Ouya"; }

  // `currentState`, with a report of every change to the observer (the runner's "state" lines).
  const std::string& currentState() const { return screen.currentState; }
  void setState(const std::string& state);
  void setStateObserver(std::function<void(const std::string&)> observer) { stateObserver_ = std::move(observer); }

  // Shared values, one group per subsystem.
  BuildRecord version;
  SettingsRecord settingsLua;
  DeviceFlags myData;
  SavedData savedData;
  bool promoEnabled = true;
  bool appStart = false;
  bool kestruneLoaded = false;   // the remote-key adapter is in use
  bool simulatorKeys = false;    // the desktop simulator's key map is in use
  int showRateOnStart = 0;
  int showPromoOnStart = 0;
  engine::ImageRef logo;
  engine::ImageRef bg;
  engine::SoundRef introMenuSound;
  ScreenGeometry geometry;
  ScreenState screen;
  GameOptions gameplay;
  GameTiming timing;
  AnimationValues animation;
  RewardValues rewards;
  BackgroundShapes background;
  ChannelCounters channels;
  DisplayGroups groups;
  TextLines text;
  BoardState board;

  Startup& startup() { return *startup_; }
  Sounds& sounds() { return *sounds_; }
  TitleScreen& titleScreen() { return *titleScreen_; }
  SelectionScreens& selectionScreens() { return *selectionScreens_; }
  ButtonDispatcher& buttonDispatcher() { return *buttonDispatcher_; }
  MenuHandOvers& menuHandOvers() { return *menuHandOvers_; }
  CardCatalogue& cardCatalogue() { return *cardCatalogue_; }
  MatchingGame& game() { return *game_; }
  PromoButton& promoButton() { return *promoButton_; }
  PromoUpfrontScreen& promoUpfrontScreen() { return *promoUpfrontScreen_; }
  RateUpfrontScreen& rateUpfrontScreen() { return *rateUpfrontScreen_; }
  AlertLink& alertLink() { return *alertLink_; }
  PromoKit& promoKit() { return *promoKit_; }
  ParentalGate& parentalGate() { return *parentalGate_; }
  ParentsMenu& parentsMenu() { return *parentsMenu_; }
  Remote& remote() { return *remote_; }

 private:
  AppOptions options_;
  engine::Engine engine_;
  std::function<void(const std::string&)> stateObserver_;
  std::unique_ptr<Startup> startup_;
  std::unique_ptr<Sounds> sounds_;
  std::unique_ptr<TitleScreen> titleScreen_;
  std::unique_ptr<SelectionScreens> selectionScreens_;
  std::unique_ptr<ButtonDispatcher> buttonDispatcher_;
  std::unique_ptr<MenuHandOvers> menuHandOvers_;
  std::unique_ptr<CardCatalogue> cardCatalogue_;
  std::unique_ptr<MatchingGame> game_;
  std::unique_ptr<PromoButton> promoButton_;
  std::unique_ptr<PromoUpfrontScreen> promoUpfrontScreen_;
  std::unique_ptr<RateUpfrontScreen> rateUpfrontScreen_;
  std::unique_ptr<AlertLink> alertLink_;
  std::unique_ptr<ParentalGate> parentalGate_;
  std::unique_ptr<ParentsMenu> parentsMenu_;
  std::unique_ptr<Remote> remote_;
  std::unique_ptr<PromoKit> promoKit_;  // last: its callbacks end before anything they reach
};

}  // namespace flindle
