// Copies made on the frame's own pixels against SDL's blit of the same copy: every pixel, top byte
// included, must be the same, or a frame drawn partly by each would show seams.
#include "engine/backend/sdl/straight_blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Each case runs one source picture through SDL's blitter and through the row functions under
// test, both starting from the same random frame, then compares whole 32-bit pixels. The blend
// field does double duty: it is the mode SDL is given, and it picks blendModulatedRow or
// copyOpaqueRow for the other side.
struct Case {
  const char* name;
  Modulation modulation;
  SDL_BlendMode blend;
  Uint32 frameFormat;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class StraightBlend : public testing::TestWithParam<Case> {};

// The width is 256 so that a column number can serve as an alpha and run through 0 to 255 in one
// row.
constexpr int kWidth = 256, kHeight = 24;

// Every alpha in each row, colours at both ends of their range and between, and runs of one
// pixel repeated (worked out once) among pixels that change every column.
std::vector<std::uint32_t> sourcePixels(std::mt19937& random) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // In rows off the multiples of three, columns 0 to 7 alternate between 128 and 0, columns 8
      // to 15 are all 255, and so on across.
      const std::uint32_t alpha = y % 3 == 0 ? static_cast<std::uint32_t>(x) : (x / 8 % 2 ? 255u : x % 2 ? 0u : 128u);
      const std::uint32_t colour = y % 4 == 1 ? 0x00FFFFFFu : y % 4 == 2 ? 0u : random() & 0x00FFFFFFu;
      // Rows 4, 9, 14 and 19 become runs of 16 equal pixels. Column 0 starts a run, so the look
      // back never reaches into the row above.
      pixels[y * kWidth + x] = (y % 5 == 4 && x % 16 != 0) ? pixels[y * kWidth + x - 1] : alpha << 24 | colour;
    }
  return pixels;
}

TEST_P(StraightBlend, GivesSdlsPixels) {
  const Case& c = GetParam();
  // A fixed seed gives every case and every run the same pixels, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<std::uint32_t> source = sourcePixels(random);
  // The surface borrows the vector's memory rather than copying it, so source must outlive picture
  // and keep its size.
  SDL_Surface* picture =
      SDL_CreateRGBSurfaceWithFormatFrom(source.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, c.frameFormat);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(expected, nullptr);
  // A frame of anything, top bytes too (SDL's unmodulated blend writes one even without alpha).
  std::vector<std::uint32_t> frame(kWidth * kHeight);
  for (std::uint32_t& pixel : frame) pixel = static_cast<std::uint32_t>(random());
  // Copied row by row because SDL may pad a surface's rows beyond kWidth pixels.
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(frame.data() + y * kWidth, kWidth,
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(expected->pixels) + y * expected->pitch));

  SDL_SetSurfaceColorMod(picture, c.modulation.r, c.modulation.g, c.modulation.b);
  SDL_SetSurfaceAlphaMod(picture, c.modulation.a);
  SDL_SetSurfaceBlendMode(picture, c.blend);
  ASSERT_EQ(SDL_BlitSurface(picture, nullptr, expected, nullptr), 0) << SDL_GetError();

  const bool frameHasAlpha = c.frameFormat == SDL_PIXELFORMAT_ARGB8888;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint32_t* from = source.data() + y * kWidth;
    std::uint32_t* to = frame.data() + y * kWidth;
    if (c.blend == SDL_BLENDMODE_BLEND)
      blendModulatedRow(from, to, kWidth, c.modulation, frameHasAlpha);
    else
      copyOpaqueRow(from, to, kWidth);
  }
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto want =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch)[x];
      // The count rises only on a mismatch, and just the first five are printed.
      if (frame[y * kWidth + x] != want && ++differing <= 5)
        ADD_FAILURE() << std::hex << "at " << std::dec << x << "," << y << std::hex << ": 0x" << frame[y * kWidth + x]
                      << " against SDL's 0x" << want << " from 0x" << source[y * kWidth + x];
    }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(expected);
  SDL_FreeSurface(picture);
}

// SDL's RGB888 takes four bytes a pixel with the top one unused, so both formats fit the 32-bit
// access above.
constexpr Uint32 kXrgb = SDL_PIXELFORMAT_RGB888, kArgb = SDL_PIXELFORMAT_ARGB8888;

// The names become test name suffixes, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Copies, StraightBlend,
    testing::Values(Case{"tinted", {200, 150, 90, 255}, SDL_BLENDMODE_BLEND, kXrgb},
                    Case{"faded", {255, 255, 255, 128}, SDL_BLENDMODE_BLEND, kXrgb},
                    Case{"tintedAndFaded", {90, 200, 30, 77}, SDL_BLENDMODE_BLEND, kXrgb},
                    Case{"blackened", {0, 0, 0, 255}, SDL_BLENDMODE_BLEND, kXrgb},
                    Case{"fadedToNothing", {255, 255, 255, 0}, SDL_BLENDMODE_BLEND, kXrgb},
                    Case{"barelyThere", {255, 255, 255, 1}, SDL_BLENDMODE_BLEND, kXrgb},
                    Case{"nearlyWhole", {255, 255, 254, 254}, SDL_BLENDMODE_BLEND, kXrgb},
                    Case{"tintedOntoAlpha", {200, 150, 90, 255}, SDL_BLENDMODE_BLEND, kArgb},
                    Case{"tintedAndFadedOntoAlpha", {90, 200, 30, 77}, SDL_BLENDMODE_BLEND, kArgb},
                    Case{"fadedToNothingOntoAlpha", {255, 255, 255, 0}, SDL_BLENDMODE_BLEND, kArgb},
                    Case{"opaqueCopy", {255, 255, 255, 255}, SDL_BLENDMODE_NONE, kXrgb}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
