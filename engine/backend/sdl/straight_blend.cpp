#include "engine/backend/sdl/straight_blend.h"

namespace engine {

namespace {

constexpr std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

constexpr std::uint32_t kRedBlue = 0x00FF00FFu, kGreen = 0x0000FF00u;

// x / 255, exactly, for two products of bytes at once: one in each 16-bit half of `pair`.
constexpr std::uint32_t dividedBy255(std::uint32_t pair) {
  return ((pair + 0x00010001u + ((pair >> 8) & kRedBlue)) >> 8) & kRedBlue;
}

// The source pixel after modulation and SDL's premultiplying, as the blend goes on to use it: red
// and blue in one word, green in its place, the alpha apart.
struct Premultiplied {
  std::uint32_t redBlue = 0, green = 0, a = 0;
};

inline Premultiplied premultiply(std::uint32_t pixel, Modulation m) {
  const std::uint32_t a = channel(pixel, 24) * m.a / 255;
  std::uint32_t r = channel(pixel, 16) * m.r / 255, g = channel(pixel, 8) * m.g / 255,
                b = channel(pixel, 0) * m.b / 255;
  std::uint32_t redBlue = (r << 16) | b;
  if (a < 255) {
    redBlue = dividedBy255(redBlue * a);
    g = dividedBy255(g * a);
  }
  return {redBlue, g << 8, a};
}

template <bool kFrameHasAlpha>
void blendRow(const std::uint32_t* source, std::uint32_t* frame, int count, Modulation modulation) {
  std::uint32_t lastSource = 0;
  Premultiplied p = premultiply(0, modulation);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t s = source[i];
    if (s != lastSource) {
      lastSource = s;
      p = premultiply(s, modulation);
    }
    if (p.a == 0) {  // the frame's colour stays
      if (!kFrameHasAlpha) frame[i] &= 0x00FFFFFFu;
      continue;
    }
    if (p.a == 255) {  // the frame's colour is replaced
      frame[i] = (kFrameHasAlpha ? 0xFF000000u : 0u) | p.redBlue | p.green;
      continue;
    }
    const std::uint32_t d = frame[i], keep = 255 - p.a;
    const std::uint32_t redBlue = p.redBlue + dividedBy255((d & kRedBlue) * keep);
    const std::uint32_t green = p.green + (dividedBy255(((d & kGreen) >> 8) * keep) << 8);
    std::uint32_t out = redBlue | green;
    if (kFrameHasAlpha) out |= (p.a + channel(d, 24) * keep / 255) << 24;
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

void copyOpaqueRow(const std::uint32_t* source, std::uint32_t* frame, int count) {
  for (int i = 0; i < count; ++i) frame[i] = source[i] & 0x00FFFFFFu;
}

}  // namespace engine
