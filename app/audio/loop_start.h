#pragma once
// Looped music and effects start from silence and come up over a moment: a loop's first sample is
// its seam, in the middle of a sound, and starting there at full volume is heard as a click.
#include "engine/audio/mixer.h"

namespace flindle {

inline constexpr double kLoopFadeInMs = 120;

// Plays the loop on the channel, rising from silence to `volume`.
inline void playLoopFadingIn(engine::Mixer& mixer, const engine::SoundRef& loop, int channel, float volume) {
  mixer.setVolume(channel, 0);
  mixer.play(loop, channel, -1);
  mixer.fadeTo(channel, volume, kLoopFadeInMs);
}

}  // namespace flindle
