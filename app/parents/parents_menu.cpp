#include "app/parents/parents_menu.h"

#include "app/audio/sounds.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/handovers.h"
#include "app/menus/title_screen.h"
#include "app/parents/parents_services.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

namespace {
constexpr int kClickChannel = 29;
constexpr float kSecondPanelY = 230;
constexpr float kLabelX = 116;  // where the first card's labels begin
}

void ParentsMenu::loadParentsMenu() {
  if (app_.isRemoteDriven()) return;
  engine::Engine& engine = app_.engine();
  engine::Display& display = engine.display();
  const engine::ContentArea& area = engine.area();
  engine::Group& group = *app_.groups.parentsMenuGroup;
  auto image = [&](const char* file, float w, float h, float x, float y) {
    engine::ImageRef picture = display.newImage(&group, std::string("Images/UI/") + file, w, h);
    picture->x = x;
    picture->y = y;
    return picture;
  };

  const float row1 = area.contentHeight / 3.18f, row2 = area.contentHeight / 2.585f;
  // One card behind the three rows, reaching from the header's badges to past the switches.
  image("optionsPanel.png", 360, 100, app_.geometry.center, row2);
  header_ = image("optionsHeader.png", 175, 109, area.contentWidth / 3, area.contentHeight / 2.335f);
  buildSwitch(music_, "musicOn", "musicOff", 74, row1);
  buildSwitch(sound_, "soundOn", "soundOff", 74.5f, row2);
  buildSwitch(promo_, "promoOn", "promoOff", 74.5f, area.contentHeight / 2.18f);
  // A second card for the switches about how the game behaves in small hands.
  image("optionsPanelTwoRows.png", 360, 62, app_.geometry.center, kSecondPanelY);
  buildLabelledSwitch(holdToLeave_, "Hold to leave a game", "holdToLeaveOn", "holdToLeaveOff", kSecondPanelY - 14);
  buildLabelledSwitch(calmMotion_, "Calm motion", "calmMotionOn", "calmMotionOff", kSecondPanelY + 14);

  ButtonDispatcher& dispatcher = app_.buttonDispatcher();
  if (app_.version.can.rateInParentsMenu) {
    rateAppButton_ = image("pleaseRateThisApp.png", 220, 26, app_.geometry.center, row1 - 46);
    rateAppButton_->name = "rateApp";
    dispatcher.attach(*rateAppButton_);
  }
  if (app_.promoEnabled) {
    privacyPolicyButton_ = image("privacyPolicy.png", 135, 24, app_.geometry.center, kSecondPanelY + 31 + 12 + 14);
    privacyPolicyButton_->name = "privacyPolicy";
    dispatcher.attach(*privacyPolicyButton_);
  }

  group.x = area.contentWidth + 200;
  group.alpha = 0;
  group.toFront();
}

void ParentsMenu::buildSwitch(MenuSwitch& pair, const char* onName, const char* offName, float width, float y) {
  engine::Display& display = app_.engine().display();
  engine::Group* group = app_.groups.parentsMenuGroup.get();
  // The switches stand at x = the content height, right of the header's labels.
  const float x = app_.engine().area().contentHeight;
  auto handler = [this](const engine::TouchEvent& event) { return menuToggleTouched(event); };
  pair.onButton = display.newImage(group, "Images/UI/onButton.png", width, 25);
  pair.offButton = display.newImage(group, "Images/UI/offButton.png", width, 25);
  pair.onButton->name = onName;
  pair.offButton->name = offName;
  for (const engine::ImageRef& button : {pair.onButton, pair.offButton}) {
    button->x = x;
    button->y = y;
    button->setTouchListener(handler);
  }
  showSwitch(pair);
}

void ParentsMenu::buildLabelledSwitch(MenuSwitch& pair, const char* label, const char* onName, const char* offName,
                                      float y) {
  engine::TextRef text = app_.engine().display().newText(app_.groups.parentsMenuGroup.get(), label, kLabelX, y,
                                                         app_.text.bodyFont, 15);
  text->anchorX = 0;
  text->tint = engine::Color::rgb255(74, 52, 38);
  buildSwitch(pair, onName, offName, 74.5f, y);
}

void ParentsMenu::showSwitch(const MenuSwitch& pair) {
  bool on = app_.savedData.isOn(pair.field);
  pair.onButton->alpha = on ? 1 : 0;
  pair.offButton->alpha = on ? 0 : 1;
}

void ParentsMenu::openParentsMenu() { app_.director.show(Screen::ParentsMenu); }

void ParentsMenu::enter(Screen) {
  engine::Engine& engine = app_.engine();
  TitleScreen& title = app_.titleScreen();
  TitleElements& el = title.elements();
  easeTo(engine, el.forParentsButton, {{Property::Alpha, 0}, {Property::X, engine.area().contentWidth + 400}},
         kSlideMs);
  easeTo(engine, el.stripes, {{Property::Alpha, 1}}, kSlideMs);
  easeTo(engine, el.playLogoButton, {{Property::Alpha, 0}}, kSlideMs);
  easeTo(engine, app_.groups.parentsMenuGroup, {{Property::X, 0}, {Property::Alpha, 1}}, kSlideMs);
  title.closeMenu();
  app_.director.closeInput();
  app_.menuHandOvers().slideOutPromo();
  engine.timers().after(
      kBottomButtonsDelayMs, [this] { app_.titleScreen().updateBottomMenuButtons(); }, lifetime_);
}

void ParentsMenu::leave(Screen) {
  engine::Engine& engine = app_.engine();
  TitleElements& el = app_.titleScreen().elements();
  app_.menuHandOvers().slideInPromo();
  easeTo(engine, el.stripes, {{Property::Alpha, 0}}, kSlideMs);
  easeTo(engine, el.playLogoButton, {{Property::Alpha, 1}}, 900);
  if (!app_.isRemoteDriven())
    easeTo(engine, el.forParentsButton, {{Property::X, el.forParentsButtonX}, {Property::Alpha, 1}}, 1100);
  easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 0}}, kSlideMs);
  easeTo(engine, app_.groups.parentsMenuGroup, {{Property::X, engine.area().contentWidth + 200}, {Property::Alpha, 0}},
         kSlideMs);
}

void ParentsMenu::back() {
  app_.director.closeInput();
  app_.director.show(Screen::Title);
}

bool ParentsMenu::menuToggleTouched(const engine::TouchEvent& event) {
  if (!event.target) return false;
  if (event.phase == engine::TouchPhase::Began) {
    Sounds& sounds = app_.sounds();
    // Judged before the change: switching sound on is silent, switching it off clicks.
    sounds.playReservedChannel(sounds.clickSound, kClickChannel);
    for (MenuSwitch* pair : {&music_, &sound_, &promo_, &holdToLeave_, &calmMotion_}) {
      bool turnsOff = event.target == pair->onButton.get();
      if (!turnsOff && event.target != pair->offButton.get()) continue;
      app_.savedData.setBool(pair->field, !turnsOff);
      showSwitch(*pair);
      // The menu music keeps playing, so switching it back on resumes where it has got to.
      if (pair == &music_) app_.engine().mixer().setVolume(channel::kMenuMusic, turnsOff ? 0 : 1);
      if (pair == &calmMotion_) app_.titleScreen().calmChanged();
      break;
    }
  }
  // Every phase writes the record, so a launch that ends right after a touch keeps the setting.
  app_.savedData.save();
  return false;
}

}  // namespace flindle
