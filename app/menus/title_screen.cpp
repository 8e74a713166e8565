#include "app/menus/title_screen.h"

#include <cmath>

#include "app/audio/sounds.h"
#include "app/game/matching_game.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/handovers.h"
#include "app/menus/last_game.h"
#include "app/menus/menu_services.h"
#include "app/menus/select_screen.h"
#include "app/menus/upfront_decision.h"
#include "app/shell/ease_to.h"

namespace flindle {

using engine::Property;

namespace {
const char* const kUI = "Images/UI/";
constexpr float kPlayArrowFloat = 2.5f;  // how far the play arrow floats to either side

// The corner buttons sit inside the safe area, by their outer corners.
float forParentsRestX(const ScreenGeometry& g) { return g.safeScreenEdgeX() - 65; }
float forParentsY(const ScreenGeometry& g) { return g.safeScreenOriginY + 24 + 75 / 2.0f; }
float backX(const ScreenGeometry& g) { return g.safeScreenOriginX + g.cornerInset(24) + 32; }
float backY(const ScreenGeometry& g) { return g.safeScreenOriginY + g.cornerInset(1) + 32; }

// The play-again button stands on the panel under the logo, where the select screen's choices
// stand; its pictures are those of the choose screens, smaller, right of its play sign.
constexpr float kPlayAgainW = 360, kPlayAgainH = 110;
constexpr float kChoiceW = 430, kChoiceH = 93;  // the choose screens' buttons
constexpr float kGameScale = 0.56f, kDetailScale = 0.27f;
constexpr float kPicturesX = 40, kGameY = -22, kDetailY = 22;

const char* rangePicture(int range) { return range == 3 ? "upTo3.png" : range == 5 ? "upTo5.png" : "upTo10.png"; }
}  // namespace

bool TitleScreen::isCoveredAt(const engine::DisplayObject* button, engine::Point point) const {
  // A card being turned has no tap handler for a moment, so the board's cards count by their place.
  for (const CardRecord& card : app_.game().boardState().cards) {
    const engine::ObjectRef& view = card.view;
    if (view && !view->isRemoved() && view->isShownInTree() && view->alphaInTree() > 0 &&
        view->contentBounds().contains(point))
      return true;
  }
  for (const auto& hit : app_.engine().input().hitTest(point)) {
    if (hit.get() == button) return false;
    if (!hit->isRemoved()) return true;
  }
  return false;
}

void TitleScreen::relayout(const ScreenGeometry& before) {
  const ScreenGeometry& g = app_.geometry;
  engine::Tweens& tweens = app_.engine().tweens();
  TitleElements& el = elements_;
  if (el.forParentsButton) {
    // Off screen it waits where it is; sliding in or at rest it makes for the new corner.
    const float restX = forParentsRestX(g);
    tweens.retarget(*el.forParentsButton, Property::X, el.forParentsButtonX, restX);
    el.forParentsButtonX = restX;
    tweens.shift(*el.forParentsButton, Property::Y, forParentsY(g) - forParentsY(before));
  }
  if (const engine::ImageRef& back = app_.chrome.backButton) {
    tweens.shift(*back, Property::X, backX(g) - backX(before));
    tweens.shift(*back, Property::Y, backY(g) - backY(before));
  }
  // The panel, at or on its way to its highest rest (the choose screens'), to that rest's new height.
  if (const engine::GroupRef& panel = app_.chrome.underlineGroup)
    tweens.retarget(*panel, Property::Y, before.underlinePositionTop, g.underlinePositionTop);
}

void TitleScreen::versionSetUp() {
  if (elements_.playLogoButton) return;
  engine::Display& display = app_.engine().display();
  const engine::ContentArea& area = app_.engine().area();
  elements_.playLogoButton = display.newImage(nullptr, std::string(kUI) + "playButtonColorLogo.png", 348, 105);
  elements_.playLogoButton->name = "play";
  elements_.playLogoButton->x = app_.geometry.center - 6;
  elements_.playLogoButton->y = area.contentHeight / 2.3f;
  elements_.playLogoButton->alpha = 0;
}

void TitleScreen::loadMenu() {
  engine::Engine& engine = app_.engine();
  engine::Display& display = engine.display();
  const engine::ContentArea& area = engine.area();
  const ScreenGeometry& g = app_.geometry;
  ButtonDispatcher& dispatcher = app_.buttonDispatcher();
  TitleElements& el = elements_;
  auto image = [&](engine::Group* parent, const char* file, float w, float h) {
    return display.newImage(parent, std::string(kUI) + file, w, h);
  };

  engine::Group& panel = *app_.chrome.underlineGroup;
  el.underline = image(&panel, "underlineWide.png", 900, 384);
  el.underline->tint = engine::Color::rgb255(54, 184, 234);
  panel.x = g.center;
  panel.y = kPanelStartY;

  engine::ImageRef logo = el.playLogoButton;
  logo->toFront();
  el.playArrow = image(nullptr, "playArrow.png", 18, 27);
  el.playArrow->name = "play";
  el.playArrow->x = logo->x + logo->width() / 2 + 22;
  el.playArrow->y = logo->y;
  el.playArrow->alpha = 0;
  el.playArrowInitX = el.playArrow->x;
  el.playArrowFrame = 0;

  el.forParentsButton = image(nullptr, "forParentsButton.png", 115, 75);
  el.forParentsButton->name = "openParentsMenu";
  el.forParentsButtonX = forParentsRestX(g);
  el.forParentsButton->x = area.contentWidth + 400;
  el.forParentsButton->y = forParentsY(g);
  el.forParentsButton->alpha = 0;
  el.forParentsButton->isVisible = !app_.isRemoteDriven();

  app_.chrome.backButton = image(nullptr, "backButton.png", 64, 64);
  app_.chrome.backButton->name = "back";
  app_.chrome.backButton->x = backX(g);
  app_.chrome.backButton->y = backY(g);
  app_.chrome.backButton->alpha = 0;
  app_.chrome.backButton->isVisible = !app_.isRemoteDriven();

  el.stripes = image(nullptr, "stripesWide.png", 900, 87);
  el.stripes->x = g.center;
  el.stripes->y = area.contentHeight / 2.6f;
  el.stripes->alpha = 0;

  app_.chrome.cursor = image(nullptr, "cursorHand.png", 59, 59);
  app_.chrome.bigCursor = image(nullptr, "controllerOptionButtonCursor.png", 466, 128);
  app_.chrome.smallCursor = image(nullptr, "controllerColorsOrShapesButtonCursor.png", 198, 102);
  for (engine::ImageRef* cursor : {&app_.chrome.cursor, &app_.chrome.bigCursor, &app_.chrome.smallCursor})
    (*cursor)->alpha = 0;

  // The arrow floats beside the logo; the two, and the gap between them, are one play target.
  el.playTarget = display.newGroup(nullptr);
  el.playTarget->name = "play";
  el.playTarget->touchesWhileAChildShows = true;
  el.playTarget->insert(logo);
  el.playTarget->insert(el.playArrow);
  // The logo keeps a name of its own so that a dump tells when it has come in whole.
  el.playLogoButton->name = "playLogo";
  el.playArrow->name.clear();

  el.playAgainButton = display.newGroup(nullptr);
  el.playAgainButton->name = "playAgain";
  el.playAgainButton->x = g.center;
  el.playAgainButton->y = area.contentHeight / 1.2f;
  el.playAgainButton->alpha = 0;

  for (engine::DisplayObject* button :
       {static_cast<engine::DisplayObject*>(el.playTarget.get()), static_cast<engine::DisplayObject*>(el.playAgainButton.get()),
        static_cast<engine::DisplayObject*>(el.forParentsButton.get())})
    dispatcher.attach(*button);
  // Cards of the three-row boards (4:3 screens) and the top choose button (3:2 screens, where the
  // cut-off top band lowers the back button) overlap the back button's corner. They are drawn above
  // it and keep that corner: the back button only takes touches where nothing lies above it.
  app_.chrome.backButton->setTouchListener([this, &dispatcher](const engine::TouchEvent& touch) {
    if (holdToLeave_.isHolding()) return holdToLeave_.touch(touch, {});
    if (isCoveredAt(app_.chrome.backButton.get(), {touch.x, touch.y})) return false;
    if (touch.phase == engine::TouchPhase::Began && holdToLeave_.applies()) {
      ButtonEvent press = ButtonEvent::fromTouch(touch);
      return holdToLeave_.touch(touch, [&dispatcher, press] { dispatcher.buttonTouched(press); });
    }
    return dispatcher.buttonTouched(ButtonEvent::fromTouch(touch));
  });
  dispatcher.attachKeys();
}

void TitleScreen::bgAnimationStart() {
  background_.build();
  if (app_.director.isUp(Screen::Title)) {
    app_.director.closeInput();
    title();
  }
}

void TitleScreen::enter(Screen from) {
  if (from == Screen::Select || from == Screen::ParentsMenu) title();
}

bool TitleScreen::press(const ButtonEvent& e) {
  if (e.touched("promo") || e.touched("openParentsMenu")) {
    app_.buttonDispatcher().audio().click();
    app_.menuHandOvers().openParentalGate(e.touched("promo") ? GateDestination::Promo : GateDestination::ParentsMenu);
    return true;
  }
  if (e.touched("playAgain")) {
    playAgainAction();
    return true;
  }
  const bool upOrDown = e.keyName && (*e.keyName == "up" || *e.keyName == "down");
  if (upOrDown && playAgain_) {
    moveRemoteCursor();
    return true;
  }
  if (e.touched("play") || app_.deviceFlags.isTvBox || !e.isTouch()) {
    if (!e.isTouch() && playAgain_ && app_.buttonDispatcher().currentCursorSelect() == "playAgain")
      playAgainAction();
    else
      playAction();
    return true;
  }
  return false;
}

void TitleScreen::moveRemoteCursor() {
  // Two stops, one above the other: either key goes to the other one.
  const bool toPlayAgain = app_.buttonDispatcher().currentCursorSelect() != "playAgain";
  app_.buttonDispatcher().setCurrentCursorSelect(toPlayAgain ? "playAgain" : "play");
  const engine::ImageRef& cursor = app_.chrome.bigCursor;
  if (!cursor) return;
  // The cursor's frame is drawn for the choose screens' buttons; it is stretched to this one.
  const engine::DisplayObject& on = toPlayAgain ? static_cast<engine::DisplayObject&>(*elements_.playAgainButton)
                                                : static_cast<engine::DisplayObject&>(*elements_.playLogoButton);
  const engine::Bounds bounds = on.contentBounds();
  app_.engine().tweens().cancelAll(cursor.get());
  cursor->x = (bounds.xMin + bounds.xMax) / 2;
  cursor->y = (bounds.yMin + bounds.yMax) / 2;
  cursor->xScale = bounds.width() / kChoiceW;
  cursor->yScale = bounds.height() / kChoiceH;
  cursor->alpha = 1;
  cursor->toFront();
  app_.buttonDispatcher().audio().click();
}

void TitleScreen::leaveTitle(std::function<void()> whenLogoGone) {
  engine::Engine& engine = app_.engine();
  TitleElements& el = elements_;
  easeTo(engine, app_.chrome.underlineGroup, {{Property::Alpha, 1}, {Property::Y, app_.geometry.underlinePositionLow}},
         900);
  easeTo(engine, el.forParentsButton, {{Property::X, engine.area().contentWidth + 400}, {Property::Alpha, 0}}, 700);
  easeTo(engine, el.playLogoButton, {{Property::Alpha, 0}}, 700, std::move(whenLogoGone));
  closeMenu();
  app_.menuHandOvers().slideOutPromo();
  for (const engine::ImageRef* cursor : {&app_.chrome.cursor, &app_.chrome.bigCursor}) {
    if (!*cursor) continue;
    engine.tweens().cancelAll(cursor->get());
    (*cursor)->alpha = 0;
    (*cursor)->xScale = (*cursor)->yScale = 1;
  }
}

void TitleScreen::playAction() {
  leaveTitle([this] { app_.selectScreen().openSelectScreen(); });
  app_.director.show(Screen::Select);
  app_.director.closeInput();
  app_.buttonDispatcher().audio().click();
}

void TitleScreen::playAgainAction() {
  GameOptions& options = app_.game().options();
  const bool familyChanged = options.family != playAgain_->family;
  options = *playAgain_;
  // As when the mode has just been chosen the menu music fades; the instruction comes in as the
  // title fades out, with no pause between: this is the quick way back to a game.
  app_.engine().mixer().fadeOut(channel::kMenuMusic, 1000);
  leaveTitle({});
  app_.director.show(Screen::Game);
  app_.menuHandOvers().showInstruction();
  app_.director.closeInput();
  // The background's shapes follow the game type, as a choice on the select screen makes them.
  if (familyChanged) background_.build();
  app_.buttonDispatcher().audio().click();
}

void TitleScreen::updatePlayAgainButton() {
  playAgain_ = playableLastGame(app_.savedData);
  engine::Group& button = *elements_.playAgainButton;
  while (button.numChildren() > 0) button.child(0)->removeSelf();
  if (!playAgain_) return;
  engine::Display& display = app_.engine().display();
  auto picture = [&](const char* file, float w, float h, float x, float y) {
    engine::ImageRef image = display.newImage(&button, std::string(kUI) + file, w, h);
    image->x = x;
    image->y = y;
  };
  picture("playAgainButton.png", kPlayAgainW, kPlayAgainH, 0, 0);
  picture(playAgain_->game->buttonPicture, kChoiceW * kGameScale, kChoiceH * kGameScale,
          kPicturesX, kGameY);
  const float detailW = kChoiceW * kDetailScale, detailH = kChoiceH * kDetailScale;
  const char* mode = playAgain_->traditional() ? "traditionalModeButton.png" : "showMeModeButton.png";
  if (playAgain_->range) {
    picture(rangePicture(*playAgain_->range), detailW, detailH, kPicturesX - detailW / 2 - 2, kDetailY);
    picture(mode, detailW, detailH, kPicturesX + detailW / 2 + 2, kDetailY);
  } else {
    picture(mode, detailW, detailH, kPicturesX, kDetailY);
  }
}

void TitleScreen::title() {
  easeTo(app_.engine(), app_.chrome.underlineGroup,
         {{Property::Alpha, 1}, {Property::Y, app_.geometry.underlinePositionMid}}, 900,
         [this] { showTitleButtons(); });
}

void TitleScreen::showTitleButtons() {
  app_.director.closeInput();
  if (app_.isRemoteDriven()) {
    app_.buttonDispatcher().setCurrentCursorSelect("play");
  } else {
    app_.menuHandOvers().slideInPromo();
    easeTo(app_.engine(), elements_.forParentsButton,
           {{Property::Alpha, 1}, {Property::X, elements_.forParentsButtonX}}, 700,
           // Input opens for the title, or for the rating offer that opened over it meanwhile.
           [this] { app_.director.openInput(); });
  }
  lastUpfront_ = makeUpfrontDecision(app_, launchOffers_);
  switch (lastUpfront_) {
    case UpfrontScreen::Promo: app_.menuHandOvers().showPromoUpfront(); break;
    case UpfrontScreen::Rate: app_.menuHandOvers().showRateUpfront(); break;
    case UpfrontScreen::None:
      // An offer keeps the play logo and arrow hidden until it closes.
      showPlainTitle();
      break;
  }
  launchOffers_.appStart = false;
}

void TitleScreen::becomeRemoteDriven() {
  app_.buttonDispatcher().setCurrentCursorSelect("play");
  if (elements_.forParentsButton) elements_.forParentsButton->isVisible = false;
  if (app_.chrome.backButton) app_.chrome.backButton->isVisible = false;
  app_.menuHandOvers().slideOutPromo();
}

void TitleScreen::showPlainTitle() {
  engine::Engine& engine = app_.engine();
  easeTo(engine, elements_.playLogoButton, {{Property::Alpha, 1}}, 700);
  easeTo(engine, elements_.playArrow, {{Property::Alpha, 1}}, 700);
  updatePlayAgainButton();
  if (playAgain_) {
    // A board's reward may have brought the panel in front of it since.
    elements_.playAgainButton->toFront();
    easeTo(engine, elements_.playAgainButton, {{Property::Alpha, 1}}, 700);
  }
  if (!arrowListener_ && !background_.isCalm())
    arrowListener_ = engine.frameListeners().add([this](double) { playArrowFloat(); }, lifetime_);
  // Input may already be open (an upfront screen opens it as it closes) and the child may have left
  // the title since: only a title still on screen takes input from here.
  engine.timers().after(
      600, [this] { app_.director.arrived(Screen::Title); }, lifetime_);
}

void TitleScreen::playArrowFloat() {
  TitleElements& el = elements_;
  ++el.playArrowFrame;
  el.playArrow->x = el.playArrowInitX + kPlayArrowFloat * std::sin(el.playArrowFrame / 30.0f);
}

void TitleScreen::calmChanged() {
  background_.calmChanged();
  // The arrow starts floating again with the next plain title.
  if (background_.isCalm() && arrowListener_) {
    app_.engine().frameListeners().remove(arrowListener_);
    arrowListener_ = 0;
    elements_.playArrow->x = elements_.playArrowInitX;
  }
}

void TitleScreen::closeMenu() {
  easeTo(app_.engine(), elements_.playArrow, {{Property::Alpha, 0}}, 700);
  easeTo(app_.engine(), elements_.playAgainButton, {{Property::Alpha, 0}}, 700);
  if (arrowListener_) app_.engine().frameListeners().remove(arrowListener_);
  arrowListener_ = 0;
}

void TitleScreen::updateBottomMenuButtons() {
  app_.engine().timers().after(
      700, [this] { app_.director.arrived(Screen::ParentsMenu); }, lifetime_);
  if (!app_.isRemoteDriven()) easeTo(app_.engine(), app_.chrome.backButton, {{Property::Alpha, 1}}, 1100);
}

}  // namespace flindle
