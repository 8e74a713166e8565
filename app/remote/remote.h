#pragma once
// Remote input as one subsystem of the App: the TV box's key adapter, the simulator's key map,
// the menu cursors and the board's hand.
#include <memory>

#include "app/menus/menu_services.h"
#include "app/remote/board_hand.h"
#include "app/remote/key_adapter.h"
#include "app/remote/menu_cursors.h"
#include "app/remote/simulator_keys.h"

namespace flindle {

class Remote {
 public:
  explicit Remote(MenuServices& app) : app_(app), menuCursors_(app, bumpChannel_), hand_(app, bumpChannel_) {}

  // At start-up, once the device facts are known: the simulator's key map in a simulator, then the
  // adapter on a TV box; the board's cursor hooks on a remote-driven device.
  void load();
  // The device has turned out to be driven by a remote (its first input was a key): the adapter
  // and the board's cursor hooks, as load gives a TV box.
  void becomeRemoteDriven();

  MenuCursors& menuCursors() { return menuCursors_; }
  BoardHand& hand() { return hand_; }
  const KeyAdapter* keyAdapter() const { return keyAdapter_.get(); }
  // The channel the cursors' bump played on last; the menus' and the board's share it.
  int bumpChannel() const { return bumpChannel_; }

 private:
  void hookBoard();
  GameServices& app_;
  int bumpChannel_ = 30;
  MenuCursors menuCursors_;
  BoardHand hand_;
  std::unique_ptr<SimulatorKeyMap> simulatorKeys_;
  std::unique_ptr<KeyAdapter> keyAdapter_;
};

}  // namespace flindle
