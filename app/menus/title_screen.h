#pragma once
// The title screen: built once, entered from the logo and from every way back, left for the
// select screen. It also builds the drifting background and the shared chrome (back button, cursors).
#include <functional>
#include <optional>
#include <string>

#include "app/menus/background_animation.h"
#include "app/menus/hold_to_leave.h"
#include "app/menus/upfront_decision.h"
#include "app/game/game_options.h"
#include "app/shell/screen_contract.h"
#include "app/shell/screen_geometry.h"
#include "engine/anim/frame_listeners.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class MenuServices;

struct TitleElements {
  engine::ImageRef underline;  // inside the coloured panel, underlineGroup
  engine::ImageRef playLogoButton, playArrow, forParentsButton, stripes;
  // One target of the logo and the arrow beside it, gap included ("play").
  engine::GroupRef playTarget;
  // Once a game has been played: the last game, range and mode, one tap to its instruction.
  engine::GroupRef playAgainButton;
  float forParentsButtonX = 0;  // resting x of the for-parents button
  float playArrowInitX = 0;
  int playArrowFrame = 0;
};

class TitleScreen final : public ScreenContract {
 public:
  static constexpr float kPanelStartY = 842;  // fully below the screen

  explicit TitleScreen(MenuServices& app) : app_(app), background_(app), holdToLeave_(app) {}

  void versionSetUp();
  void loadMenu();
  void bgAnimationStart();
  void repeatBgAnimation(const engine::ImageRef& shape) { background_.repeatBgAnimation(shape); }
  // Back from the select screen or the parents menu the panel rises to the title again; under an
  // offer or the gate the title is already there.
  void enter(Screen from) override;
  // The promotion and for-parents buttons open the gate; the play button, any key, and on a TV
  // box any touch, go on to the select screen; the play-again button to the last game. Up and
  // down move the remote's cursor between the two.
  bool press(const ButtonEvent& event) override;
  void title();
  // The panel has risen: the promotion and for-parents buttons come in (touch devices), and the
  // title decides whether an offer opens first.
  void showTitleButtons();
  // The title without an offer: logo and arrow fade in, input opens 600 ms later.
  void showPlainTitle();
  // The device has turned out to be remote-driven: the title drops what only touch reaches.
  void becomeRemoteDriven();
  void closeMenu();
  // The parents switched "Calm motion".
  void calmChanged();
  void updateBottomMenuButtons();
  // The screen changed shape: the corner buttons follow its corners, mid-slide or at rest.
  void relayout(const ScreenGeometry& before) override;

  TitleElements& elements() { return elements_; }
  BackgroundAnimation& background() { return background_; }
  const BackgroundAnimation& background() const { return background_; }
  const HoldToLeave& holdToLeave() const { return holdToLeave_; }
  bool isArrowFloating() const { return arrowListener_ != 0; }
  bool showsPlayAgain() const { return playAgain_.has_value(); }
  // What the last title entry decided to show first.
  UpfrontScreen lastUpfrontDecision() const { return lastUpfront_; }
  // Start-up's part in which offer greets the first entry; that entry clears `appStart`.
  LaunchOffers& launchOffers() { return launchOffers_; }

 private:
  void playAction();
  // Straight to the saved last game's instruction, as if its choices had just been made.
  void playAgainAction();
  // Leaving the title for the select screen or a game: the title's own things go.
  void leaveTitle(std::function<void()> whenLogoGone);
  // Fills the play-again button with the last game's pictures; hides it when there is none.
  void updatePlayAgainButton();
  void moveRemoteCursor();
  void playArrowFloat();
  // Whether a card, or another object that takes touches, lies above `button` at this point.
  bool isCoveredAt(const engine::DisplayObject* button, engine::Point point) const;
  MenuServices& app_;
  BackgroundAnimation background_;
  TitleElements elements_;
  HoldToLeave holdToLeave_;
  engine::ListenerId arrowListener_ = 0;
  UpfrontScreen lastUpfront_ = UpfrontScreen::None;
  LaunchOffers launchOffers_;
  std::optional<GameOptions> playAgain_;  // the last game, when the title offers it
  engine::Lifetime lifetime_;
};

}  // namespace flindle
