#pragma once
// The parents menu: switches for music, sound effects and promotion that take effect and are
// saved at once, a privacy link and a rate link (through the button dispatcher), reached from the
// title through the parental gate and left by the shared back button. Built once, then slid.
#include <string>

#include "app/shell/screen_contract.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/touch_event.h"

namespace flindle {

class ParentsServices;

// One on/off pair at the same place: the "on" image shows while the saved field is true.
struct MenuSwitch {
  const char* field;
  engine::ImageRef onButton, offButton;
};

class ParentsMenu final : public ScreenContract {
 public:
  static constexpr double kSlideMs = 700;
  static constexpr double kBottomButtonsDelayMs = 350;

  explicit ParentsMenu(ParentsServices& app) : app_(app) {}

  // Builds the menu off to the right, hidden, showing the saved switches. Touch devices only.
  void loadParentsMenu();
  // Made once while loading, in drawing order with the other screens' groups.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  // The gate has been passed: the director brings the menu up.
  void openParentsMenu();
  // The title's elements go and the menu slides in; leaving, it slides out and they come back.
  void enter(Screen from) override;
  void leave(Screen to) override;
  // The menu slides out as it leaves, and the title rises again as it is entered.
  void back() override;
  // The rate and privacy lines open their links.
  bool press(const ButtonEvent& event) override;
  bool menuToggleTouched(const engine::TouchEvent& event);

  const MenuSwitch& music() const { return music_; }
  const MenuSwitch& sound() const { return sound_; }
  const MenuSwitch& promo() const { return promo_; }
  const MenuSwitch& holdToLeave() const { return holdToLeave_; }
  const MenuSwitch& calmMotion() const { return calmMotion_; }
  const engine::ImageRef& rateAppButton() const { return rateAppButton_; }
  const engine::ImageRef& privacyPolicyButton() const { return privacyPolicyButton_; }

 private:
  void buildSwitch(MenuSwitch& pair, const char* onName, const char* offName, float x, float y);
  void showSwitch(const MenuSwitch& pair);
  // A row of the second card: its label written out, its switch at the card's right.
  void buildLabelledSwitch(MenuSwitch& pair, const char* label, const char* onName, const char* offName, float labelX,
                           float switchX, float y);
  ParentsServices& app_;
  engine::GroupRef group_;
  MenuSwitch music_{"enableMusic", nullptr, nullptr};
  MenuSwitch sound_{"enableSounds", nullptr, nullptr};
  MenuSwitch promo_{"enablePromo", nullptr, nullptr};
  MenuSwitch holdToLeave_{"holdToLeave", nullptr, nullptr};
  MenuSwitch calmMotion_{"calmMotion", nullptr, nullptr};
  engine::ImageRef rateAppButton_, privacyPolicyButton_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
