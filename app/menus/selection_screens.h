#pragma once
// The four selection screens (select, choose a game, choose a range, choose a mode): each a group
// built once and kept off screen, its buttons created when it is entered and removed when it is
// left. Forward moves come in from the right, back moves from the left.
#include <utility>
#include <vector>

#include "app/shell/screen.h"
#include "app/shell/screen_geometry.h"
#include "engine/audio/mixer.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class MenuServices;

class SelectionScreens {
 public:
  static constexpr float kParkedX = 800;
  static constexpr float kGoneX = 900;
  static constexpr float kQuestionWaitY = -400;
  static constexpr double kSlideMs = 700, kPanelMs = 900;

  explicit SelectionScreens(MenuServices& app) : app_(app) {}

  void loadSelectScreen();
  void loadChooseGameScreen();
  void loadChooseRangeScreen();
  void loadChooseModeScreen();

  void selectAnimation1();
  void selectAnimation2();
  void selectAnimation3();
  void updateSelectScreenButtons();
  void closeSelectScreen();
  void resetYPosition();
  void destroySelectButtons();

  void updateChooseGameButtons();
  void closeChooseGameScreen();
  void destroyChooseGameButtons();
  void updateChooseRangeButtons();
  void closeChooseRangeScreen();
  void destroyChooseRangeButtons();
  void updateChooseModeButtons();
  void closeChooseModeScreen();
  void destroyChooseModeButtons();
  // Back from the mode screen: the range screen for numbers games, else the choose-game screen,
  // both from the left.
  void reenterBeforeModeScreen();

  // The screen changed shape: the headings keep to its top edge and the panel, at or on its way
  // to its highest rest, to that rest's new height.
  void relayout(const ScreenGeometry& before);

  void fadeOutGameTitle();
  void fadeOutSmallCursor();
  void hideSmallCursor();
  void hideBigCursor();

  const engine::ImageRef& question() const { return whatDoYouWant_; }

 private:
  using Buttons = std::vector<engine::ImageRef>;
  struct ButtonSpec {
    const char* image;
    const char* name;
    float dy;  // from the content's vertical centre
  };
  engine::ImageRef makeButton(engine::Group& group, const ButtonSpec& spec);
  Buttons makeChooseButtons(engine::Group& group, std::initializer_list<ButtonSpec> specs);
  void keepClearOfBack(Buttons& buttons);
  engine::ImageRef makeHeading(const char* image, float alpha);
  void removeButtons(Buttons& buttons);
  void removeHeading(engine::ImageRef& heading);
  void slideIn(const engine::GroupRef& group);
  // Input opens once the entering choose screen has arrived, after the cursor has shown on TV.
  void activateChooseScreen(Screen screen, const char* cursorTarget, const engine::ImageRef& onButton);
  void placeCursor(const engine::ImageRef& cursor, const engine::ImageRef& onButton);

  MenuServices& app_;
  engine::ImageRef whatDoYouWant_, orImage_;
  engine::SoundRef whatWouldYouLikeSound_;
  Buttons selectButtons_, gameButtons_, rangeButtons_, modeButtons_;
  // Where each choose button was laid out, before it was moved clear of the back button.
  std::vector<std::pair<const engine::DisplayObject*, float>> laidOutY_;
  engine::ImageRef gameTitle_, rangeTitle_, modeTitle_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
