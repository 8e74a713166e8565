#pragma once
// The choose-range screen (numbers games only): its heading and the up-to-three, -five and -ten
// buttons. Its group is built once and kept off screen; its buttons are made as it comes in and
// removed as it goes.
#include "app/menus/selection_parts.h"
#include "app/shell/screen_contract.h"
#include "engine/display/group.h"

namespace flindle {

class MenuServices;
struct ChoiceRow;

class ChooseRangeScreen final : public ScreenContract {
 public:
  explicit ChooseRangeScreen(MenuServices& app) : app_(app), parts_(app) {}

  void loadChooseRangeScreen();
  // Made once while loading, in drawing order with the other screens' groups; kept off screen.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  void updateChooseRangeButtons();
  // Leaving for the mode screen (already up), or back to the choose-game screen.
  void closeChooseRangeScreen();
  void destroyChooseRangeButtons();
  void removeRangeTitle() { SelectionParts::removeHeading(rangeTitle_); }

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
  SelectionParts::Buttons rangeButtons_;
  engine::ImageRef rangeTitle_;
};

}  // namespace flindle
