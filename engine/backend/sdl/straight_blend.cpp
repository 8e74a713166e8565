#include "engine/backend/sdl/straight_blend.h"

namespace engine {

namespace {

constexpr std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

// The source pixel after modulation and SDL's premultiplying, as the blend goes on to use it.
struct Premultiplied {
  std::uint32_t r = 0, g = 0, b = 0, a = 0;
};

Premultiplied premultiply(std::uint32_t pixel, Modulation m) {
  Premultiplied p;
  p.a = channel(pixel, 24) * m.a / 255;
  p.r = channel(pixel, 16) * m.r / 255;
  p.g = channel(pixel, 8) * m.g / 255;
  p.b = channel(pixel, 0) * m.b / 255;
  if (p.a < 255) {
    p.r = p.r * p.a / 255;
    p.g = p.g * p.a / 255;
    p.b = p.b * p.a / 255;
  }
  return p;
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
      frame[i] = (kFrameHasAlpha ? 0xFF000000u : 0u) | (p.r << 16) | (p.g << 8) | p.b;
      continue;
    }
    const std::uint32_t d = frame[i], keep = 255 - p.a;
    const std::uint32_t r = p.r + keep * channel(d, 16) / 255;
    const std::uint32_t g = p.g + keep * channel(d, 8) / 255;
    const std::uint32_t b = p.b + keep * channel(d, 0) / 255;
    std::uint32_t out = (r << 16) | (g << 8) | b;
    if (kFrameHasAlpha) out |= (p.a + keep * channel(d, 24) / 255) << 24;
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
