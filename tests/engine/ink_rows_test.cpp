// Where a picture has ink: the rectangles it is drawn in hold every pixel that is not fully clear,
// stay inside the clip and leave out the clear rest; opaque columns are those opaque in every row.
#include "engine/display/ink_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A 12x12 picture: a diagonal line of half-clear pixels with a fully opaque run of 3 beside it on
// rows 2-9, and clear rows 10 and 11.
constexpr int kSide = 12;

std::vector<std::uint32_t> diagonalPicture() {
  std::vector<std::uint32_t> pixels(kSide * kSide, 0x00FFFFFFu);  // clear, but coloured
  for (int y = 0; y < 10; ++y) {
    pixels[static_cast<size_t>(y * kSide + y)] = 0x80FFFFFFu;
    if (y >= 2)
      for (int x = y + 1; x < y + 4 && x < kSide; ++x) pixels[static_cast<size_t>(y * kSide + x)] = 0xFF102030u;
  }
  return pixels;
}

struct CoverCase {
  const char* name;
  PixelRect clip;  // on screen, where the picture's top left pixel is at (100, 50)
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.name; }

class InkCover : public testing::TestWithParam<CoverCase> {};

TEST_P(InkCover, HoldsEveryInkedPixelInsideTheClipAndLeavesOutMostClearOnes) {
  const std::vector<std::uint32_t> pixels = diagonalPicture();
  InkRows ink;
  ink.measure(pixels.data(), kSide, kSide, kSide);
  const PixelRect& clip = GetParam().clip;
  std::vector<PixelRect> rects;
  ink.cover(100, 50, clip, [&](const PixelRect& r) { rects.push_back(r); });

  std::int64_t area = 0;
  for (const PixelRect& r : rects) {
    EXPECT_EQ(r.intersected(clip), r) << "outside the clip";
    area += r.area();
    for (const PixelRect& other : rects)
      if (&other != &r) {
        EXPECT_FALSE(r.intersects(other)) << "drawn twice";
      }
  }
  std::int64_t inked = 0, boxInClip = PixelRect{100, 50, 100 + kSide, 50 + kSide}.intersected(clip).area();
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int sx = 100 + x, sy = 50 + y;
      if (pixels[static_cast<size_t>(y * kSide + x)] < 0x01000000u || sx < clip.x0 || sx >= clip.x1 ||
          sy < clip.y0 || sy >= clip.y1)
        continue;
      ++inked;
      bool held = false;
      for (const PixelRect& r : rects) held = held || (sx >= r.x0 && sx < r.x1 && sy >= r.y0 && sy < r.y1);
      EXPECT_TRUE(held) << "pixel " << x << "," << y << " left out";
    }
  EXPECT_GE(area, inked);
  if (inked > 0) {
    EXPECT_LT(area, boxInClip) << "a diagonal leaves most of its box clear";
  } else {
    EXPECT_TRUE(rects.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InkCover,
                         testing::Values(CoverCase{"WholePicture", {0, 0, 400, 300}},
                                         CoverCase{"CutAtLeftAndTop", {105, 53, 400, 300}},
                                         CoverCase{"ThinColumn", {104, 0, 106, 300}},
                                         CoverCase{"OneRow", {0, 57, 400, 58}},
                                         CoverCase{"OnlyClearRows", {0, 60, 400, 62}},
                                         CoverCase{"BesideThePicture", {200, 0, 300, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InkRows, OpaqueColumnsAreThoseOpaqueInEveryRowAsked) {
  const std::vector<std::uint32_t> pixels = diagonalPicture();
  InkRows ink;
  ink.measure(pixels.data(), kSide, kSide, kSide);
  struct Case {
    int rowFrom, rowTo;
    bool any;
    int from, to;
  };
  for (const Case& c : {Case{2, 3, true, 3, 6}, Case{2, 4, true, 4, 6}, Case{2, 5, true, 5, 6}, Case{2, 6, false, 0, 0},
                        Case{0, 1, false, 0, 0}, Case{9, 10, true, 10, 12}, Case{9, 11, false, 0, 0},
                        Case{-5, 0, false, 0, 0}}) {
    int from = -1, to = -1;
    EXPECT_EQ(ink.solidColumns(c.rowFrom, c.rowTo, from, to), c.any) << "rows " << c.rowFrom << "-" << c.rowTo;
    if (c.any) {
      EXPECT_EQ(from, c.from) << "rows " << c.rowFrom << "-" << c.rowTo;
      EXPECT_EQ(to, c.to) << "rows " << c.rowFrom << "-" << c.rowTo;
    }
  }
}

}  // namespace
}  // namespace engine
