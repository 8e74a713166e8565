#include "app/menus/title_screen.h"

#include <cmath>

#include "app/game/matching_game.h"
#include "app/menus/button_dispatcher.h"
#include "app/menus/handovers.h"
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
  if (const engine::GroupRef& panel = app_.groups.underlineGroup)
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

  engine::Group& panel = *app_.groups.underlineGroup;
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

  for (engine::ImageRef* button : {&el.playLogoButton, &el.playArrow, &el.forParentsButton})
    dispatcher.attach(**button);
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
    app_.screen.nextScene = e.touched("promo") ? GateDestination::Promo : GateDestination::ParentsMenu;
    app_.buttonDispatcher().audio().click();
    app_.menuHandOvers().openParentalGate();
    return true;
  }
  if (e.touched("play") || app_.deviceFlags.isTvBox || !e.isTouch()) {
    playAction();
    return true;
  }
  return false;
}

void TitleScreen::playAction() {
  engine::Engine& engine = app_.engine();
  TitleElements& el = elements_;
  easeTo(engine, app_.groups.underlineGroup, {{Property::Alpha, 1}, {Property::Y, app_.geometry.underlinePositionLow}},
         900);
  easeTo(engine, el.forParentsButton, {{Property::X, engine.area().contentWidth + 400}, {Property::Alpha, 0}}, 700);
  easeTo(engine, el.playLogoButton, {{Property::Alpha, 0}}, 700,
         [this] { app_.selectScreen().selectAnimation1(); });
  closeMenu();
  app_.menuHandOvers().slideOutPromo();
  app_.director.show(Screen::Select);
  app_.director.closeInput();
  if (app_.chrome.cursor) {
    engine.tweens().cancelAll(app_.chrome.cursor.get());
    app_.chrome.cursor->alpha = 0;
  }
  app_.buttonDispatcher().audio().click();
}

void TitleScreen::title() {
  easeTo(app_.engine(), app_.groups.underlineGroup,
         {{Property::Alpha, 1}, {Property::Y, app_.geometry.underlinePositionMid}}, 900, [this] { titleAnimation2(); });
}

void TitleScreen::titleAnimation2() {
  app_.director.closeInput();
  if (app_.isRemoteDriven()) {
    app_.screen.currentCursorSelect = "play";
  } else {
    app_.menuHandOvers().slideInPromo();
    easeTo(app_.engine(), elements_.forParentsButton,
           {{Property::Alpha, 1}, {Property::X, elements_.forParentsButtonX}}, 700,
           // Input opens for the title, or for the rating offer that opened over it meanwhile.
           [this] { app_.director.openInput(); });
  }
  lastUpfront_ = makeUpfrontDecision(app_);
  switch (lastUpfront_) {
    case UpfrontScreen::Promo: app_.menuHandOvers().showPromoUpfront(); break;
    case UpfrontScreen::Rate: app_.menuHandOvers().showRateUpfront(); break;
    case UpfrontScreen::None:
      // An offer keeps the play logo and arrow hidden until it closes.
      showPlainTitle();
      break;
  }
  app_.appStart = false;
}

void TitleScreen::showPlainTitle() {
  engine::Engine& engine = app_.engine();
  easeTo(engine, elements_.playLogoButton, {{Property::Alpha, 1}}, 700);
  easeTo(engine, elements_.playArrow, {{Property::Alpha, 1}}, 700);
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
  if (arrowListener_) app_.engine().frameListeners().remove(arrowListener_);
  arrowListener_ = 0;
}

void TitleScreen::updateBottomMenuButtons() {
  app_.engine().timers().after(
      700, [this] { app_.director.arrived(Screen::ParentsMenu); }, lifetime_);
  if (!app_.isRemoteDriven()) easeTo(app_.engine(), app_.chrome.backButton, {{Property::Alpha, 1}}, 1100);
}

}  // namespace flindle
