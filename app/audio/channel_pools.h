#pragma once
// Rotating channel pools: consecutive sounds of a pool land on different channels so one does not
// cut the other off. The counter moves on after every use, whether or not sound is on.

namespace flindle {

struct ChannelPool {
  int first, last;
};

inline constexpr ChannelPool kCardVoicePool{9, 11};
inline constexpr ChannelPool kCountWordPool{4, 5};
inline constexpr ChannelPool kBalloonPopPool{30, 31};
inline constexpr ChannelPool kCursorBumpPool{30, 31};

// Returns the counter's channel and moves the counter on, wrapping from the top to the bottom.
inline int takeChannel(int& counter, ChannelPool pool) {
  int channel = counter;
  counter = counter >= pool.last ? pool.first : counter + 1;
  return channel;
}

}  // namespace flindle
