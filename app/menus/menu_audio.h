#pragma once
// The menus' clicks and the link click, on the channels of the sound plan and under the parents'
// sound switch (through the sound catalogue's player).
#include "engine/audio/mixer.h"

namespace flindle {

class MenuServices;

class MenuAudio {
 public:
  static constexpr int kClickChannel = 29;
  static constexpr int kUpfrontClickChannel = 8;

  explicit MenuAudio(MenuServices& app) : app_(app) {}
  void play(const engine::SoundRef& clip, int channel);
  void click(int channel = kClickChannel);
  // The click of a button that opens a link: some stores play it through the one-shot player so
  // the store page opening does not cut it off.
  void linkClick();

 private:
  MenuServices& app_;
};

}  // namespace flindle
