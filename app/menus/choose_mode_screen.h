#pragma once
// The choose-mode screen: its heading and the traditional and show-me buttons. Its group is built
// once and kept off screen; its buttons are made as it comes in and removed as it goes.
#include "app/menus/selection_parts.h"
#include "app/shell/screen_contract.h"
#include "engine/display/group.h"

namespace flindle {

class MenuServices;
struct ChoiceRow;

class ChooseModeScreen final : public ScreenContract {
 public:
  explicit ChooseModeScreen(MenuServices& app) : app_(app), parts_(app) {}

  void loadChooseModeScreen();
  // Made once while loading, in drawing order with the other screens' groups; kept off screen.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  void updateChooseModeButtons();
  // Leaving for the game (already up): the game's opening follows the slide; or back.
  void closeChooseModeScreen();
  void destroyChooseModeButtons();

  // A choice of this screen's rows records its value and leaves for the row's next screen.
  bool press(const ButtonEvent& event) override;
  void back() override;
  std::vector<CursorTarget> cursorTargets() override;
  void relayout(const ScreenGeometry& before) override;

 private:
  // Back from the mode screen: the range screen for numbers games, else the choose-game screen,
  // both from the left.
  void reenterBeforeModeScreen();
  void choose(const ChoiceRow& row);
  MenuServices& app_;
  SelectionParts parts_;
  engine::GroupRef group_;
  SelectionParts::Buttons modeButtons_;
  engine::ImageRef modeTitle_;
};

}  // namespace flindle
