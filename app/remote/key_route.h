#pragma once
// One cursor handler's key source: the platform's raw keys on the "Ouya" edition, the normalised
// "onFTVKey" on a TV box, none elsewhere. Removing takes the handler off both.
#include <functional>
#include <string>

#include "engine/base/lifetime.h"

namespace flindle {

class GameServices;

struct RemoteKey {
  std::string keyName;
  std::string phase;  // "began"/"ended" from the adapter, "down"/"up" raw
};

// The press rule every button and cursor handler shares: input open, and a key going down
// ("began", or a raw "down" that is not "menu").
bool isRemotePress(const GameServices& app, const RemoteKey& key);

class KeyRoute {
 public:
  using Handler = std::function<void(const RemoteKey&)>;
  KeyRoute(GameServices& app, Handler handler) : app_(app), handler_(std::move(handler)) {}

  void install();
  void remove();
  bool isInstalled() const { return installed_; }

 private:
  GameServices& app_;
  Handler handler_;
  bool installed_ = false;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
