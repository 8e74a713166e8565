#pragma once
// What the promotion and rating offers share as screens: touches go to `UpfrontTouches`, keys to
// `UpfrontKeys` on every key path and edition, and the back key leaves for the title as a touch on
// the surround does.
#include <functional>

#include "app/promo/upfront_keys.h"
#include "app/promo/upfront_touches.h"
#include "app/shell/screen_contract.h"

namespace flindle {

class PromoServices;

class UpfrontOffer : public ScreenContract {
 public:
  bool press(const ButtonEvent& event) final { return event.isTouch() ? touches_.press(event) : keys_.press(event); }
  bool takesKey(const ButtonEvent& event) final { return UpfrontKeys::takesKey(event); }
  void back() final { touches_.leave(); }
  const UpfrontKeys& keys() const { return keys_; }

 protected:
  // window: the offer's window, where the key cursor rests; surround: the dimmed area around it;
  // towards: where the gate the window opens leads; group: the offer's, which holds its buttons;
  // close: what leaving runs after closing input and the click.
  UpfrontOffer(PromoServices& app, const char* window, const char* surround, GateDestination towards,
               std::function<engine::Group*()> group, std::function<void()> close)
      : keys_(app, std::move(group), window, [this] { back(); }),
        touches_(app, window, surround, towards, std::move(close)) {}
  ~UpfrontOffer() = default;

  UpfrontKeys keys_;

 private:
  UpfrontTouches touches_;
};

}  // namespace flindle
