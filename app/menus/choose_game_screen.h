#pragma once
// The choose-game screen: its heading and a button for each game of the chosen family. Its group
// is built once and kept off screen; its buttons are made as it comes in and removed as it goes.
#include "app/menus/selection_parts.h"
#include "app/shell/screen_contract.h"
#include "engine/display/group.h"

namespace flindle {

class MenuServices;
struct ChoiceRow;

class ChooseGameScreen final : public ScreenContract {
 public:
  explicit ChooseGameScreen(MenuServices& app) : app_(app), parts_(app) {}

  void loadChooseGameScreen();
  // Made once while loading, in drawing order with the other screens' groups; kept off screen.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  // Comes in: from the select screen the heading fades in, back from the range or mode screen it
  // is there at once.
  void updateChooseGameButtons();
  // Leaving for the range or mode screen (already up), or back to the select screen.
  void closeChooseGameScreen();
  void destroyChooseGameButtons();
  void removeGameTitle() { SelectionParts::removeHeading(gameTitle_); }

  // A choice of this screen's rows records its value and leaves for the row's next screen.
  bool press(const ButtonEvent& event) override;
  void back() override;
  std::vector<CursorTarget> cursorTargets() override;
  void relayout(const ScreenGeometry& before) override;

 private:
  void choose(const ChoiceRow& row);
  MenuServices& app_;
  SelectionParts parts_;
  engine::GroupRef group_;
  SelectionParts::Buttons gameButtons_;
  engine::ImageRef gameTitle_;
};

}  // namespace flindle
