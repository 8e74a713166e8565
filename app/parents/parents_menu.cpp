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
// Two cards side by side, rows a fingertip tall (9 mm on a 6-inch phone) with 2 mm between them,
// clear of the back button in the top-left corner.
constexpr float kHeadingY = 44;
constexpr float kRowY[3] = {122, 192, 262};
constexpr float kSwitchWidth = 108, kSwitchHeight = 56;
constexpr float kLeftCardX = 136, kRightCardX = 380, kCardWidth = 236;
constexpr float kCardTop = 86;
constexpr float kCardInset = 10;  // from a card's edge to its labels and switches
constexpr float kLabelSize = 15;  // every row's label, on both cards
const engine::Color kWords = engine::Color::rgb255(74, 52, 38);
}  // namespace

void ParentsMenu::createGroup() { group_ = app_.engine().display().newGroup(); }

void ParentsMenu::loadParentsMenu() {
  if (app_.isRemoteDriven()) return;
  engine::Engine& engine = app_.engine();
  engine::Display& display = engine.display();
  const engine::ContentArea& area = engine.area();
  engine::Group& group = *group_;
  auto image = [&](const char* file, float w, float h, float x, float y) {
    engine::ImageRef picture = display.newImage(&group, std::string("Images/UI/") + file, w, h);
    picture->x = x;
    picture->y = y;
    return picture;
  };
  auto text = [&](const char* words, float x, float y, float size) {
    engine::TextRef line = display.newText(&group, words, x, y, app_.bodyFont, size);
    line->tint = kWords;
    return line;
  };

  // A calm veil over the title behind the whole menu.
  image("parentsBackdrop.png", 504, 340, app_.geometry.center, 190)->alpha = 0.6f;
  text("For parents", app_.geometry.center, kHeadingY, 26);

  const float leftSwitchX = kLeftCardX + kCardWidth / 2 - kCardInset - kSwitchWidth / 2;
  const float rightSwitchX = kRightCardX + kCardWidth / 2 - kCardInset - kSwitchWidth / 2;
  image("optionsPanel.png", kCardWidth, 236, kLeftCardX, kCardTop + 118);
  // The rows' badges, and their labels beside them; the promotion label stands higher to leave
  // room for its line.
  const float badgesLeft = kLeftCardX - kCardWidth / 2 + 2;
  image("optionsBadges.png", 150, 196, badgesLeft + 75, kRowY[0] - 28 + 98);
  const float firstCardLabelY[3] = {kRowY[0], kRowY[1], kRowY[2] - 8};
  const char* firstCardLabels[3] = {"Music", "Sound", "Promotion"};
  for (int row = 0; row < 3; ++row) {
    engine::TextRef label = text(firstCardLabels[row], badgesLeft + 33, firstCardLabelY[row], kLabelSize);
    label->anchorX = 0;
    label->align = engine::TextAlign::Left;
  }
  buildSwitch(music_, "musicOn", "musicOff", leftSwitchX, kRowY[0]);
  buildSwitch(sound_, "soundOn", "soundOff", leftSwitchX, kRowY[1]);
  buildSwitch(promo_, "promoOn", "promoOff", leftSwitchX, kRowY[2]);
  engine::TextRef promoLine =
      text("Shows our other apps on the title", kLeftCardX - kCardWidth / 2 + kCardInset, kRowY[2] + 42, 12);
  promoLine->anchorX = 0;

  // A second card for the switches about how the game behaves in small hands.
  image("optionsPanelTwoRows.png", kCardWidth, 146, kRightCardX, kCardTop + 73);
  const float labelX = kRightCardX - kCardWidth / 2 + kCardInset;
  buildLabelledSwitch(holdToLeave_, "Hold to leave\na game", "holdToLeaveOn", "holdToLeaveOff", labelX,
                      rightSwitchX, kRowY[0]);
  buildLabelledSwitch(calmMotion_, "Calm motion", "calmMotionOn", "calmMotionOff", labelX, rightSwitchX, kRowY[1]);

  // The links below the second card, the rating link last.
  ButtonDispatcher& dispatcher = app_.buttonDispatcher();
  if (app_.version.runsPromotion()) {
    privacyPolicyButton_ = image("privacyPolicy.png", 135, 24, kRightCardX, 262);
    privacyPolicyButton_->name = "privacyPolicy";
    dispatcher.attach(*privacyPolicyButton_);
  }
  if (app_.version.can.rateInParentsMenu) {
    rateAppButton_ = image("pleaseRateThisApp.png", 220, 26, kRightCardX, 304);
    rateAppButton_->name = "rateApp";
    dispatcher.attach(*rateAppButton_);
  }

  group.x = area.contentWidth + 200;
  group.alpha = 0;
  group.toFront();
}

void ParentsMenu::buildSwitch(MenuSwitch& pair, const char* onName, const char* offName, float x, float y) {
  engine::Display& display = app_.engine().display();
  engine::Group* group = group_.get();
  auto handler = [this](const engine::TouchEvent& event) { return menuToggleTouched(event); };
  pair.onButton = display.newImage(group, "Images/UI/onButton.png", kSwitchWidth, kSwitchHeight);
  pair.offButton = display.newImage(group, "Images/UI/offButton.png", kSwitchWidth, kSwitchHeight);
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
                                      float labelX, float switchX, float y) {
  engine::TextRef text = app_.engine().display().newText(group_.get(), label, labelX, y, app_.bodyFont, kLabelSize);
  text->anchorX = 0;
  text->align = engine::TextAlign::Left;
  text->tint = kWords;
  buildSwitch(pair, onName, offName, switchX, y);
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
  easeTo(engine, el.playLogoButton, {{Property::Alpha, 0}}, kSlideMs);
  easeTo(engine, group_, {{Property::X, 0}, {Property::Alpha, 1}}, kSlideMs);
  // Where the screen is barely wider than the content (4:3, 3:2) the veil reaches the corner: the
  // back button stands over it, not dimmed under it.
  if (app_.chrome.backButton) app_.chrome.backButton->toFront();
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
  easeTo(engine, el.playLogoButton, {{Property::Alpha, 1}}, 900);
  if (!app_.isRemoteDriven())
    easeTo(engine, el.forParentsButton, {{Property::X, el.forParentsButtonX}, {Property::Alpha, 1}}, 1100);
  easeTo(engine, app_.chrome.backButton, {{Property::Alpha, 0}}, kSlideMs);
  easeTo(engine, group_, {{Property::X, engine.area().contentWidth + 200}, {Property::Alpha, 0}}, kSlideMs);
}

bool ParentsMenu::press(const ButtonEvent& e) {
  MenuAudio& audio = app_.buttonDispatcher().audio();
  MenuHandOvers& handOvers = app_.menuHandOvers();
  auto openLink = [this](const std::string& url) {
    if (!url.empty()) app_.engine().openURL(url);
  };
  if (e.touched("privacyPolicy")) {
    audio.linkClick();
    openLink(handOvers.promotionLink("privacyPolicy"));
    return true;
  }
  if (e.touched("rateApp")) {
    audio.linkClick();
    openLink(handOvers.promotionLink("rateThisAppURL"));
    app_.savedData.setBool("showRateUpfront", false);
    app_.savedData.save();
    return true;
  }
  return false;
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
