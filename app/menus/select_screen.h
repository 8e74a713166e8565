#pragma once
// The select screen: the question and the numbers and pictures buttons. Its group is built once
// and kept off screen; its buttons are made as it comes in and removed as it goes.
#include <vector>

#include "app/menus/selection_parts.h"
#include "app/shell/screen_contract.h"
#include "engine/audio/mixer.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class MenuServices;
struct ChoiceRow;

class SelectScreen final : public ScreenContract {
 public:
  static constexpr float kQuestionWaitY = -400;

  explicit SelectScreen(MenuServices& app) : app_(app), parts_(app) {}

  void loadSelectScreen();
  // Made once while loading, in drawing order with the other screens' groups; kept off screen.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  // The question comes down, the panel rises, then the buttons slide in.
  void openSelectScreen();
  void updateSelectScreenButtons();
  // Leaving for the choose-game screen (already up) or the title.
  void closeSelectScreen();
  void destroySelectButtons();

  // A choice of this screen's rows records its value and leaves for the row's next screen.
  bool press(const ButtonEvent& event) override;
  void back() override;

  const engine::ImageRef& question() const { return whatDoYouWant_; }

 private:
  // The steps after the question's: the panel to the middle, then the buttons slide in and input
  // opens once they have arrived.
  void movePanelToMiddle();
  void slideButtonsIn();
  void resetYPosition();
  void choose(const ChoiceRow& row);
  MenuServices& app_;
  SelectionParts parts_;
  engine::GroupRef group_;
  engine::ImageRef whatDoYouWant_, orImage_;
  engine::SoundRef whatWouldYouLikeSound_;
  SelectionParts::Buttons selectButtons_;
};

}  // namespace flindle
