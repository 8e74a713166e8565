#pragma once
// Rows of an ARGB8888 picture copied onto a 32-bit frame with the arithmetic of SDL 2.26's own
// blitters for an unscaled copy, so that a frame drawn partly here and partly by SDL is the frame
// SDL alone would draw: the generic blend with colour and alpha modulation (SDL's slowest path,
// one pixel at a time with up to ten divisions), and the opaque copy onto a frame without alpha.
// Here every pixel takes the same steps without branches, eight channels at a time where the
// machine has vectors. Source and frame must not overlap.
#include <cstdint>

namespace engine {

struct Modulation {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A blended copy: SDL_COPY_BLEND with any colour and alpha modulation. `frameHasAlpha`: the frame
// is ARGB8888 (its alpha blended too); otherwise XRGB8888, whose top byte SDL writes as 0.
void blendModulatedRow(const std::uint32_t* source, std::uint32_t* frame, int count, Modulation modulation,
                       bool frameHasAlpha);

// An unblended, unmodulated copy onto an XRGB8888 frame: the colour as it is, the top byte 0.
void copyOpaqueRow(const std::uint32_t* source, std::uint32_t* frame, int count);

}  // namespace engine
