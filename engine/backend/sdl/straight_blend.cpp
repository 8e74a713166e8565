#include "engine/backend/sdl/straight_blend.h"

namespace engine {

namespace {

// x / 255 rounded down, exactly, for x up to 255 * 255: all the products SDL divides. In 16 bits,
// so that a row is worked out eight channels at a time.
inline std::uint16_t dividedBy255(unsigned x) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(x + 1 + (x >> 8)) >> 8);
}

inline std::uint16_t channel(std::uint32_t pixel, int shift) {
  return static_cast<std::uint16_t>((pixel >> shift) & 0xFFu);
}

// SDL's steps for every pixel, without branches (a clear or opaque pixel comes out of the same
// arithmetic as SDL's shortcuts give it): modulate, premultiply by the modulated alpha, then add
// what shows of the frame.
template <bool kFrameHasAlpha>
void blendRow(const std::uint32_t* __restrict source, std::uint32_t* __restrict frame, int count, Modulation m) {
  const std::uint16_t modulateR = m.r, modulateG = m.g, modulateB = m.b, modulateA = m.a;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t s = source[i], d = frame[i];
    const std::uint16_t a = dividedBy255(channel(s, 24) * modulateA);
    const std::uint16_t r = dividedBy255(dividedBy255(channel(s, 16) * modulateR) * a);
    const std::uint16_t g = dividedBy255(dividedBy255(channel(s, 8) * modulateG) * a);
    const std::uint16_t b = dividedBy255(dividedBy255(channel(s, 0) * modulateB) * a);
    const std::uint16_t keep = static_cast<std::uint16_t>(255 - a);
    const std::uint32_t red = static_cast<std::uint16_t>(r + dividedBy255(channel(d, 16) * keep));
    const std::uint32_t green = static_cast<std::uint16_t>(g + dividedBy255(channel(d, 8) * keep));
    const std::uint32_t blue = static_cast<std::uint16_t>(b + dividedBy255(channel(d, 0) * keep));
    std::uint32_t out = red << 16 | green << 8 | blue;
    if (kFrameHasAlpha)
      out |= static_cast<std::uint32_t>(static_cast<std::uint16_t>(a + dividedBy255(channel(d, 24) * keep))) << 24;
    frame[i] = out;
  }
}

}  // namespace

void blendModulatedRow(const std::uint32_t* source, std::uint32_t* frame, int count, Modulation modulation,
                       bool frameHasAlpha) {
  if (frameHasAlpha)
    blendRow<true>(source, frame, count, modulation);
  else
    blendRow<false>(source, frame, count, modulation);
}

void copyOpaqueRow(const std::uint32_t* __restrict source, std::uint32_t* __restrict frame, int count) {
  for (int i = 0; i < count; ++i) frame[i] = source[i] & 0x00FFFFFFu;
}

}  // namespace engine
