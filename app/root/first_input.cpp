#include "app/root/first_input.h"

#include "app/menus/button_dispatcher.h"
#include "app/menus/title_screen.h"
#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"
#include "app/remote/remote.h"
#include "app/root/app.h"

namespace flindle {

void FirstInput::watch() {
  engine::Input& input = app_.engine().input();
  input.addKeyMapper([this](engine::KeyEvent& key) { keyFirst(key); }, lifetime_);
  input.addTouchWatcher([this](const engine::TouchEvent&) { lifetime_.reset(); }, lifetime_);
}

void FirstInput::keyFirst(engine::KeyEvent& key) {
  // A key released that was pressed before the page had the game (or held through start-up)
  // tells nothing yet.
  if (key.phase != "down") return;
  lifetime_.reset();
  const Screen up = app_.director.current();
  const bool onOffer = up == Screen::PromoMenu || up == Screen::RateMenu;
  becomeRemoteDriven();
  // This key closed the offer. Anywhere else it is pressed again as the remote's key it now is,
  // once the adapter made for it listens; the raw key it was does nothing more.
  if (!onOffer) {
    engine::KeyEvent again = key;
    app_.engine().timers().after(
        KeyAdapter::kListenAfterMs + engine::Engine::kFrameMs, [this, again] { app_.engine().key(again); }, replayLifetime_);
  }
  key.keyName.clear();
}

void FirstInput::becomeRemoteDriven() {
  app_.deviceFlags.isTvBox = true;
  app_.remote().becomeRemoteDriven();
  app_.buttonDispatcher().attachKeys();
  const Screen up = app_.director.current();
  if (up == Screen::PromoMenu || up == Screen::RateMenu) {
    app_.director.closeInput();
    if (up == Screen::PromoMenu)
      app_.promoUpfrontScreen().closePromoUpfront();
    else
      app_.rateUpfrontScreen().closeRateUpfront();
  }
  app_.titleScreen().becomeRemoteDriven();
}

}  // namespace flindle
