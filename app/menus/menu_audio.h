#pragma once
// The menus' voices and clicks, each on its own channel and all under the parents' sound switch.
// A new clip on a channel cuts the old one off and plays at full volume, undoing any fade.
#include <map>
#include <string>

#include "engine/audio/mixer.h"

namespace flindle {

class App;

class MenuAudio {
 public:
  static constexpr int kClickChannel = 29;
  static constexpr int kUpfrontClickChannel = 8;
  static constexpr const char* kClick = "Audio/click.mp3";

  explicit MenuAudio(App& app) : app_(app) {}
  // Loads every menu clip once, at start-up.
  void preload();
  void play(const std::string& clip, int channel);
  void click(int channel = kClickChannel) { play(kClick, channel); }
  // The click of a button that opens a link: some stores play it through the one-shot player so
  // the store page opening does not cut it off.
  void linkClick();

 private:
  const engine::SoundRef& clip(const std::string& name);
  App& app_;
  std::map<std::string, engine::SoundRef> clips_;
};

}  // namespace flindle
