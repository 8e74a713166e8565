#include "app/promo/upfront_keys.h"

#include "app/menus/handovers.h"
#include "app/menus/menu_audio.h"
#include "app/promo/promo_services.h"

namespace flindle {

void UpfrontKeys::listen() {
  lifetime_.reset();
  app_.engine().input().addKeyListener([this](const engine::KeyEvent& k) { return key(k); }, lifetime_);
}

bool UpfrontKeys::key(const engine::KeyEvent& key) {
  const std::string& name = key.keyName;
  const bool back = name == "back" || name == "buttonB";
  const bool enter = name == "enter" || name == "select" || name == "buttonA" || name == "space";
  if (!back && !enter) return false;
  // While the gate is open it is the screen up and takes its own keys. A gate left is the offer's
  // again once input opens, though it may still be fading out (its last frame a hair above zero).
  const bool press = key.phase == "down" || key.phase == "began";
  if (!press || !app_.director.isUp(screen_) || !app_.director.inputOpen()) return true;
  MenuAudio audio(app_);
  if (back) {
    app_.director.closeInput();
    audio.click(MenuAudio::kUpfrontClickChannel);
    close_();
  } else {
    app_.screen.nextScene = towards_;
    audio.click(MenuAudio::kUpfrontClickChannel);
    app_.menuHandOvers().openParentalGate();
  }
  return true;
}

}  // namespace flindle
