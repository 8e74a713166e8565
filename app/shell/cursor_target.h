#pragma once
// One stop of the remote cursor on a screen: the cursor's name for it, the button it rests on,
// and the voice that names the button with its channel.
#include "engine/audio/mixer.h"

namespace flindle {

struct CursorTarget {
  const char* cursorName;
  const char* buttonName;
  engine::SoundRef voice;
  int voiceChannel;
};

}  // namespace flindle
