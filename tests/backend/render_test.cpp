// Draws small display lists with the software canvas and checks where the pixels land.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/renderer.h"
#include "engine/backend/sdl/screenshot.h"
#include "engine/base/diagnostics.h"
#include "engine/display/display.h"
#include "engine/storage/resources.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb rgbOf(std::uint32_t pixel) {
  return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF)};
}

void expectColor(const SoftwareCanvas& canvas, int x, int y, Rgb want, int tolerance = 3) {
  Rgb got = rgbOf(canvas.pixel(x, y));
  EXPECT_NEAR(got.r, want.r, tolerance) << "red at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "green at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "blue at " << x << "," << y;
}

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive-exclusive; all 0 when nothing matched
};

template <typename Match>
PixelBox boxOf(const SoftwareCanvas& canvas, Match match) {
  PixelBox box{canvas.width(), canvas.height(), 0, 0};
  bool any = false;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (match(rgbOf(canvas.pixel(x, y)))) {
        any = true;
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
  return any ? box : PixelBox{};
}

PixelBox redBox(const SoftwareCanvas& canvas) {
  return boxOf(canvas, [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; });
}

void expectBox(const PixelBox& got, const PixelBox& want) {
  EXPECT_NEAR(got.x0, want.x0, 1);
  EXPECT_NEAR(got.y0, want.y0, 1);
  EXPECT_NEAR(got.x1, want.x1, 1);
  EXPECT_NEAR(got.y1, want.y1, 1);
}

// A resource directory of its own, a display on a screen of the given size, and a canvas for it.
class Scene {
 public:
  Scene(int screenWidth, int screenHeight)
      : directory_(scratch_.path()),
        resources_(directory_.string()),
        area_(ContentArea::fit(screenWidth, screenHeight)),
        display_(resources_, diagnostics_, area_, fonts_.measureFunction()),
        canvas_(area_, fonts_) {}

  Display& display() { return display_; }
  SoftwareCanvas& canvas() { return canvas_; }
  const fs::path& directory() const { return directory_; }
  FontLibrary& fonts() { return fonts_; }
  const ContentArea& area() const { return area_; }
  SoftwareCanvas& render() {
    canvas_.render(display_);
    return canvas_;
  }

  // A picture `width` pixels wide and one high, left half red and right half blue.
  void writeRedBluePicture(const std::string& resourceName, int width = 2) {
    fs::create_directories((directory_ / resourceName).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, 1, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Rect left{0, 0, width / 2, 1}, right{width / 2, 0, width - width / 2, 1};
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (directory_ / resourceName).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }

  // A white bar across the middle of a clear `side` by `side` picture, with a notch cut in it.
  void writeWhitePicture(const std::string& resourceName, int side) {
    fs::create_directories((directory_ / resourceName).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (directory_ / resourceName).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }

  void writeBarPicture(const std::string& resourceName, int side) {
    fs::create_directories((directory_ / resourceName).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    SDL_Rect bar{side / 8, side * 3 / 8, side * 3 / 4, side / 4}, notch{side / 2, side * 3 / 8, side / 8, side / 8};
    SDL_FillRect(surface, &bar, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    SDL_FillRect(surface, &notch, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    ASSERT_EQ(IMG_SavePNG(surface, (directory_ / resourceName).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }

 private:
  testing_support::TempDir scratch_{"render-test"};
  fs::path directory_;
  Resources resources_;
  Diagnostics diagnostics_;
  ContentArea area_;
  FontLibrary fonts_;
  Display display_;
  SoftwareCanvas canvas_;
};

constexpr Color kRed{1, 0, 0};
constexpr Color kBlue{0, 0, 1};

// --- Where the content area lands on screens of several shapes ---------------------------------

struct PlacementCase {
  const char* name;
  int screenWidth, screenHeight;
  float x, y, width, height;  // a red rectangle, centred at x, y in content units
  PixelBox expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, RectLandsWhereTheContentAreaMapsIt) {
  const PlacementCase& c = GetParam();
  Scene scene(c.screenWidth, c.screenHeight);
  ASSERT_TRUE(scene.canvas().ok());
  scene.display().newRect(nullptr, c.x, c.y, c.width, c.height)->tint = kRed;
  SoftwareCanvas& canvas = scene.render();
  expectBox(redBox(canvas), c.expected);
  expectColor(canvas, c.expected.x0 - 3, (c.expected.y0 + c.expected.y1) / 2, {0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Placement,
    testing::Values(
        // 4:3 fills exactly at scale 2.
        PlacementCase{"Classic4x3", 1024, 768, 100, 100, 40, 20, {160, 180, 240, 220}},
        // 16:9 is fitted with bands (scale 1.875, screen left edge at content x -85.33); a rectangle
        // left of the content area is drawn in the band.
        PlacementCase{"Wide16x9InBand", 1280, 720, -20, 192, 40, 40, {85, 323, 160, 398}},
        PlacementCase{"Wide16x9Centre", 1280, 720, 256, 192, 40, 40, {603, 323, 678, 398}},
        // 3:2 fills the width (scale 1.875) and cuts top and bottom (screen top at content y 21.33).
        PlacementCase{"Tall3x2TopCut", 960, 640, 256, 10, 100, 40, {386, 0, 574, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Transforms of objects and nested groups ------------------------------------------------------

struct TransformCase {
  const char* name;
  float groupX, groupY, groupRotation, groupXScale, groupYScale;
  bool anchorChildren;
  float rectX, rectY, rectWidth, rectHeight, rectRotation;
  PixelBox expected;  // on a 1024×768 screen, 2 pixels per unit
};

void PrintTo(const TransformCase& c, std::ostream* out) { *out << c.name; }

class Transform : public testing::TestWithParam<TransformCase> {};

TEST_P(Transform, RectQuadFollowsAccumulatedTransform) {
  const TransformCase& c = GetParam();
  Scene scene(1024, 768);
  auto group = scene.display().newGroup();
  group->x = c.groupX;
  group->y = c.groupY;
  group->rotation = c.groupRotation;
  group->xScale = c.groupXScale;
  group->yScale = c.groupYScale;
  group->anchorChildren = c.anchorChildren;
  auto rect = scene.display().newRect(group.get(), c.rectX, c.rectY, c.rectWidth, c.rectHeight);
  rect->rotation = c.rectRotation;
  rect->tint = kRed;
  expectBox(redBox(scene.render()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Transform,
    testing::Values(
        TransformCase{"Plain", 0, 0, 0, 1, 1, false, 256, 192, 80, 20, 0, {432, 364, 592, 404}},
        // 80×20 turned a quarter becomes 20 wide and 80 high.
        TransformCase{"RotatedQuarter", 0, 0, 0, 1, 1, false, 256, 192, 80, 20, 90, {492, 304, 532, 464}},
        TransformCase{"NonUniformGroupScale", 100, 100, 0, 1, 3, false, 0, 0, 10, 10, 0, {190, 170, 210, 230}},
        // The child at (10, 0) of a group turned a quarter and doubled sits at (100, 120), 8 by 20.
        TransformCase{"RotatedScaledGroup", 100, 100, 90, 2, 2, false, 10, 0, 10, 4, 0, {192, 220, 208, 260}},
        // anchorChildren puts the centre of the children's bounds at the group's position.
        TransformCase{"AnchoredChildren", 256, 192, 0, 1, 1, true, 100, 50, 20, 20, 0, {492, 364, 532, 404}},
        TransformCase{"UnanchoredChildren", 256, 192, 0, 1, 1, false, 100, 50, 20, 20, 0, {692, 464, 732, 504}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Tint, alpha and visibility -------------------------------------------------------------------

struct BlendCase {
  const char* name;
  float groupAlpha, rectAlpha;
  bool visible;
  Color tint;
  Rgb expected;  // a tinted rectangle over a blue one
};

void PrintTo(const BlendCase& c, std::ostream* out) { *out << c.name; }

class Blend : public testing::TestWithParam<BlendCase> {};

TEST_P(Blend, TintAndAccumulatedAlphaBlendOverWhatIsBelow) {
  const BlendCase& c = GetParam();
  Scene scene(1024, 768);
  scene.display().newRect(nullptr, 256, 192, 100, 100)->tint = kBlue;
  auto group = scene.display().newGroup();
  group->alpha = c.groupAlpha;
  auto top = scene.display().newRect(group.get(), 256, 192, 50, 50);
  top->alpha = c.rectAlpha;
  top->isVisible = c.visible;
  top->tint = c.tint;
  SoftwareCanvas& canvas = scene.render();
  expectColor(canvas, 512, 384, c.expected, 4);
  expectColor(canvas, 512 - 75, 384, {0, 0, 255});  // the blue one outside the top one
}

INSTANTIATE_TEST_SUITE_P(Cases, Blend,
                         testing::Values(BlendCase{"Opaque", 1, 1, true, kRed, {255, 0, 0}},
                                         BlendCase{"TintColour", 1, 1, true, {0.5f, 1, 0}, {128, 255, 0}},
                                         BlendCase{"HalfRect", 1, 0.5f, true, kRed, {128, 0, 128}},
                                         BlendCase{"HalfGroup", 0.5f, 1, true, kRed, {128, 0, 128}},
                                         BlendCase{"QuarterAccumulated", 0.5f, 0.5f, true, kRed, {64, 0, 191}},
                                         BlendCase{"ZeroAlphaGroup", 0, 1, true, kRed, {0, 0, 255}},
                                         BlendCase{"Invisible", 1, 1, false, kRed, {0, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Render, LaterChildrenAndTheOverlayDrawOnTop) {
  Scene scene(1024, 768);
  scene.display().newRect(&scene.display().overlay(), 100, 100, 20, 20)->tint = kBlue;
  scene.display().newRect(nullptr, 100, 100, 40, 40)->tint = kRed;
  scene.display().newRect(nullptr, 300, 100, 40, 40)->tint = kRed;
  scene.display().newRect(nullptr, 300, 100, 20, 20)->tint = {0, 1, 0};
  SoftwareCanvas& canvas = scene.render();
  expectColor(canvas, 200, 200, {0, 0, 255});
  expectColor(canvas, 200 - 30, 200, {255, 0, 0});
  expectColor(canvas, 600, 200, {0, 255, 0});
}

// The canvas's output is the frame's size, so the frame is drawn into it straight; an output
// scaled up (a window made larger) is drawn through the retained frame: the same picture, twice
// the size, moving where it changed.
TEST(Render, AScaledOutputShowsTheRetainedFrameAndItsChanges) {
  Scene scene(320, 240);
  auto rect = scene.display().newRect(nullptr, 100, 100, 40, 40);
  rect->tint = kRed;
  SDL_Surface* output = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(output, nullptr);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(output);
  ASSERT_NE(sdl, nullptr);
  SDL_RenderSetLogicalSize(sdl, 320, 240);
  {
    Renderer renderer(sdl, scene.fonts(), scene.area());
    auto outputColor = [&](int x, int y) {
      Uint8 r = 0, g = 0, b = 0, a = 0;
      SDL_GetRGBA(static_cast<const Uint32*>(output->pixels)[y * output->pitch / 4 + x], output->format, &r, &g, &b, &a);
      return Rgb{r, g, b};
    };
    auto isRed = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    for (float x : {100.0f, 200.0f}) {
      SCOPED_TRACE(x);
      rect->x = x;
      ASSERT_TRUE(renderer.draw(scene.display().drawList()));
      renderer.copyToOutput();
      SDL_RenderPresent(sdl);
      SoftwareCanvas& straight = scene.render();
      PixelBox inFrame = redBox(straight);
      ASSERT_GT(inFrame.x1, inFrame.x0);
      for (int y = 0; y < 240; y += 6)
        for (int px = 0; px < 320; px += 3)
          EXPECT_EQ(isRed(outputColor(2 * px + 1, 2 * y + 1)), isRed(rgbOf(straight.pixel(px, y))))
              << px << "," << y;
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(output);
}

// --- Changes too small to alter a pixel ---------------------------------------------------------

struct SmallChangeCase {
  const char* name;
  float dx, dWidth, dRotation, dAlpha;  // per frame, content units, degrees and alpha
  int framesDrawn;                      // of 10
};

void PrintTo(const SmallChangeCase& c, std::ostream* out) { *out << c.name; }

class SmallChange : public testing::TestWithParam<SmallChangeCase> {};

// The rectangle is 160 by 40 pixels (2 pixels a unit), its corners 82.5 pixels from its centre.
TEST_P(SmallChange, IsDrawnOnlyOnceItAddsUpToHalfAPixelAndStaysNearItsTruePlace) {
  const SmallChangeCase& c = GetParam();
  Scene scene(1024, 768);
  auto rect = scene.display().newRect(nullptr, 256, 192, 80, 20);
  rect->tint = kRed;
  rect->alpha = 0.5f;
  scene.render();
  int drawn = 0;
  for (int frame = 0; frame < 10; ++frame) {
    rect->x += c.dx;
    rect->setWidth(rect->width() + c.dWidth);
    rect->rotation += c.dRotation;
    rect->alpha += c.dAlpha;
    if (scene.render().renderer()->lastFrame().drew) ++drawn;
  }
  EXPECT_EQ(drawn, c.framesDrawn);

  Scene truth(1024, 768);
  auto same = truth.display().newRect(nullptr, rect->x, rect->y, rect->width(), rect->height());
  same->rotation = rect->rotation;
  same->tint = kRed;
  same->alpha = rect->alpha;
  auto reddish = [](Rgb p) { return p.r > 60 && p.g < 30 && p.b < 30; };
  expectBox(boxOf(scene.canvas(), reddish), boxOf(truth.render(), reddish));
  EXPECT_NEAR(rgbOf(scene.canvas().pixel(512, 404)).r, rgbOf(truth.canvas().pixel(512, 404)).r, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallChange,
                         testing::Values(
                             // 0.12 pixels a frame: half a pixel is reached on the 5th and the 10th.
                             SmallChangeCase{"SlidTenthsOfAPixel", 0.06f, 0, 0, 0, 2},
                             SmallChangeCase{"SlidTwoPixels", 1, 0, 0, 0, 10},
                             SmallChangeCase{"GrewTenthsOfAPixelAtEachSide", 0, 0.12f, 0, 0, 2},
                             SmallChangeCase{"TurnedTenthsOfAPixelAtTheCorners", 0, 0, 0.0833f, 0, 2},
                             SmallChangeCase{"TurnedBeyondHalfAPixel", 0, 0, 0.5f, 0, 10},
                             SmallChangeCase{"FadedWithinOneLevel", 0, 0, 0, 0.0001f, 0},
                             SmallChangeCase{"FadedALevelAFrame", 0, 0, 0, 1.0f / 255, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Turned pictures -----------------------------------------------------------------------------

// A picture turning, resizing, drifting and now and then fading, like the background's shapes: it
// is drawn from a copy of its own, redrawing only the pixels that changed gives the same frame as
// redrawing everything, and a drift of a few pixels redraws a small part of its box.
TEST(Render, ATurnedPictureRedrawsOnlyThePixelsItsMoveChanged) {
  Scene scene(1024, 768);
  scene.writeBarPicture("Images/bar.png", 64);
  auto backdrop = scene.display().newRect(nullptr, 256, 192, 512, 384);
  backdrop->tint = {0.2f, 0.4f, 0.6f};
  auto shape = scene.display().newImage(nullptr, "Images/bar.png", 100, 100);
  shape->x = 300;
  shape->y = 200;
  shape->rotation = 30;
  shape->tint = {0.2f, 0.7f, 0.9f};
  shape->alpha = 0.6f;
  SoftwareCanvas whole(scene.area(), scene.fonts());
  whole.renderer()->setIncremental(false);
  whole.renderer()->setInkOnly(false);  // draws the shape's whole box, clear corners included
  scene.render();
  whole.render(scene.display());
  EXPECT_GT(std::abs(rgbOf(scene.canvas().pixel(580, 384)).g - 102), 10) << "the bar starts over this pixel";

  std::int64_t redrawnWhileDrifting = 0, boxes = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    shape->x -= 1.3f;  // 2.6 pixels a frame
    shape->rotation += 0.05f;
    shape->setWidth(shape->width() + 0.02f);
    shape->setHeight(shape->width());
    const bool fades = frame % 10 == 0;
    if (fades) shape->alpha -= 0.05f;
    const FrameReport& report = scene.render().renderer()->lastFrame();
    whole.render(scene.display());
    ASSERT_TRUE(report.drew) << "frame " << frame;
    if (!fades) {
      redrawnWhileDrifting += report.pixelsRedrawn;
      boxes += whole.renderer()->lastFrame().pixelsDrawn - 1024 * 768;  // the shape's own box
    }
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x)
        ASSERT_EQ(scene.canvas().pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y << " on frame " << frame;
  }
  EXPECT_EQ(scene.canvas().renderer()->turnedCopyCount(), 1u);
  EXPECT_LT(redrawnWhileDrifting, boxes / 4) << "a drift of 2.6 pixels redraws the moving edges, not the box";
  expectColor(scene.canvas(), 580, 384, {51, 102, 153});  // the backdrop, left behind by the drift
}

// A turned picture reaching far off screen keeps a copy of only what is on screen or near it. It
// slides in by whole pixels without turning, so its copy is only moved, never needing to be
// rendered again for its own sake: every frame must still equal a canvas drawing it afresh, so the
// part coming on screen is rendered before it shows.
TEST(Render, ATurnedPictureSlidingOnScreenShowsEveryPartOfItself) {
  Scene scene(1024, 768);
  scene.writeBarPicture("Images/bar.png", 64);
  auto shape = scene.display().newImage(nullptr, "Images/bar.png", 240, 240);
  shape->x = 560;  // its right half beyond the screen's right edge
  shape->y = 180;
  shape->rotation = 30;
  shape->alpha = 0.8f;
  scene.render();
  for (int frame = 1; frame <= 90; ++frame) {
    shape->x -= 1;  // two pixels a frame
    shape->y += frame % 2 ? 0.5f : 0;
    scene.render();
    SoftwareCanvas fresh(scene.area(), scene.fonts());
    fresh.render(scene.display());
    int differing = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) differing += scene.canvas().pixel(x, y) != fresh.pixel(x, y);
    ASSERT_EQ(differing, 0) << "on frame " << frame;
  }
}

// A turned picture reaching off the screen's left edge bobs up and down and back and forth by
// whole pixels, making the same few moves again and again: every frame must equal one redrawn
// whole, wherever the move's changed pixels were first found.
TEST(Render, ATurnedPictureRepeatingItsMovesAcrossTheLeftEdgeRedrawsWhatEachMoveChanged) {
  Scene scene(1024, 768);
  scene.writeBarPicture("Images/bar.png", 64);
  auto backdrop = scene.display().newRect(nullptr, 0, 0, 1024, 768);
  backdrop->tint = {0.2f, 0.4f, 0.6f};
  auto shape = scene.display().newImage(nullptr, "Images/bar.png", 200, 200);
  shape->x = 20;  // reaching 120 pixels beyond the left edge
  shape->y = 300;
  shape->rotation = 30;
  shape->alpha = 0.7f;
  SoftwareCanvas whole(scene.area(), scene.fonts());
  whole.renderer()->setIncremental(false);
  scene.render();
  const std::uint64_t renderings = scene.canvas().renderer()->turnedRenderings();
  static constexpr float kMoves[][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, -1}};
  for (int frame = 1; frame <= 60; ++frame) {
    shape->x += kMoves[frame % 6][0];
    shape->y += kMoves[frame % 6][1];
    scene.render();
    whole.render(scene.display());
    int differing = 0;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) differing += scene.canvas().pixel(x, y) != whole.pixel(x, y);
    ASSERT_EQ(differing, 0) << "on frame " << frame;
  }
  EXPECT_EQ(scene.canvas().renderer()->turnedRenderings(), renderings) << "only moved, never rendered again";
}

// A picture turning and growing steadily, like the background's shapes, is rendered a little
// ahead of its true corners each time, so it is rendered less often than once every half pixel its
// corners travel, yet every frame it shows within a pixel of where a fresh drawing puts it.
TEST(Render, ATurnedPictureChangingSteadilyIsRenderedAheadAndStaysNearItsTruePlace) {
  Scene scene(1024, 768);
  scene.writeWhitePicture("Images/white.png", 64);
  auto shape = scene.display().newImage(nullptr, "Images/white.png", 120, 120);
  shape->x = 300;
  shape->y = 200;
  shape->rotation = 20;
  scene.render();
  const std::uint64_t first = scene.canvas().renderer()->turnedRenderings();
  auto white = [](Rgb p) { return p.r > 128 && p.g > 128 && p.b > 128; };
  constexpr int kFrames = 120;
  for (int frame = 1; frame <= kFrames; ++frame) {
    shape->rotation += 0.05f;  // the corners, 170 pixels out, travel 0.15 pixels a frame
    shape->setWidth(shape->width() + 0.02f);
    shape->setHeight(shape->width());
    scene.render();
    SoftwareCanvas fresh(scene.area(), scene.fonts());
    fresh.render(scene.display());
    SCOPED_TRACE("frame " + std::to_string(frame));
    expectBox(boxOf(scene.canvas(), white), boxOf(fresh, white));
  }
  // Rendered at its true corners each time (no lead), it is rendered 30 times.
  const std::uint64_t renderings = scene.canvas().renderer()->turnedRenderings() - first;
  EXPECT_GT(renderings, 10u);
  EXPECT_LT(renderings, 24u);
}

// --- What opaque pictures hide -------------------------------------------------------------------

// A small rectangle slides under a picture that is opaque inside a clear border. Every frame the
// canvas redrawn only where it changed must equal one redrawn whole with every picture over its
// whole box; where the picture's opaque pixels hide the move, nothing needs drawing at all.
struct HiddenMoveCase {
  const char* name;
  float moverY;  // content units; the cover's opaque square spans 180-220 (its clear border beyond)
  void (*change)(DisplayObject& cover, DisplayObject& mover, int frame);
  bool hidden;  // no frame needs drawing
};

void PrintTo(const HiddenMoveCase& c, std::ostream* out) { *out << c.name; }

class HiddenMove : public testing::TestWithParam<HiddenMoveCase> {};

TEST_P(HiddenMove, RedrawsOnlyWhatShowsAndLooksLikeAWholeRedraw) {
  const HiddenMoveCase& c = GetParam();
  Scene scene(1024, 768);  // 2 pixels a content unit
  const int side = 96, border = 8;
  {
    fs::create_directories(scene.directory() / "Images");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    SDL_Rect soft{border / 2, border / 2, side - border, side - border}, solid{border, border, side - 2 * border,
                                                                              side - 2 * border};
    SDL_FillRect(surface, &soft, SDL_MapRGBA(surface->format, 255, 255, 255, 128));
    SDL_FillRect(surface, &solid, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (scene.directory() / "Images/cover.png").c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }
  scene.display().newRect(nullptr, 256, 192, 512, 384)->tint = {0.2f, 0.4f, 0.6f};
  auto mover = scene.display().newRect(nullptr, 185, c.moverY, 6, 6);
  mover->tint = kRed;
  auto cover = scene.display().newImage(nullptr, "Images/cover.png", side / 2.0f, side / 2.0f);
  cover->x = 200;
  cover->y = 200;
  cover->tint = {0.3f, 0.9f, 0.5f};
  SoftwareCanvas whole(scene.area(), scene.fonts());
  whole.renderer()->setIncremental(false);
  whole.renderer()->setInkOnly(false);
  scene.render();
  whole.render(scene.display());

  int framesDrawn = 0;
  for (int frame = 1; frame <= 30; ++frame) {
    mover->x += 1.0f;  // its left and right edges from 183-189 to 212-218: inside the opaque square
    c.change(*cover, *mover, frame);
    if (scene.render().renderer()->lastFrame().drew) ++framesDrawn;
    whole.render(scene.display());
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x)
        ASSERT_EQ(scene.canvas().pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y << " on frame " << frame;
  }
  if (c.hidden)
    EXPECT_EQ(framesDrawn, 0);
  else
    EXPECT_GT(framesDrawn, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenMove,
    testing::Values(
        HiddenMoveCase{"UnderTheOpaquePixels", 200, [](DisplayObject&, DisplayObject&, int) {}, true},
        HiddenMoveCase{"UnderTheHalfClearBorder", 177, [](DisplayObject&, DisplayObject&, int) {}, false},
        HiddenMoveCase{"PartlyBelowTheCover", 219, [](DisplayObject&, DisplayObject&, int) {}, false},
        HiddenMoveCase{"UnderACoverFadedALittle", 200,
                       [](DisplayObject& cover, DisplayObject&, int frame) {
                         if (frame == 1) cover.alpha = 0.99f;
                       },
                       false},
        HiddenMoveCase{"UnderAMirroredCover", 200,
                       [](DisplayObject& cover, DisplayObject&, int frame) {
                         if (frame == 1) cover.mirrored = true;
                       },
                       false},
        HiddenMoveCase{"RaisedAboveTheCoverMidway", 200,
                       [](DisplayObject&, DisplayObject& mover, int frame) {
                         if (frame == 15) mover.toFront();
                       },
                       false},
        HiddenMoveCase{"UnderACoverThatMovesToo", 200,
                       [](DisplayObject& cover, DisplayObject&, int frame) {
                         if (frame % 10 == 0) cover.x += 0.5f;
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Pictures -------------------------------------------------------------------------------------

struct PictureCase {
  const char* name;
  bool mirrored;
  Color tint;
  Rgb left, right;  // colours a quarter in from either side
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class Picture : public testing::TestWithParam<PictureCase> {};

TEST_P(Picture, DrawsTheFileStretchedIntoItsBounds) {
  const PictureCase& c = GetParam();
  Scene scene(1024, 768);
  scene.writeRedBluePicture("Images/halves.png");
  auto image = scene.display().newImage(nullptr, "Images/halves.png", 100, 50);
  ASSERT_FALSE(image->isEmpty());
  image->x = 256;
  image->y = 192;
  image->mirrored = c.mirrored;
  image->tint = c.tint;
  SoftwareCanvas& canvas = scene.render();
  expectColor(canvas, 412 + 50, 384, c.left, 8);
  expectColor(canvas, 612 - 50, 384, c.right, 8);
  expectColor(canvas, 405, 384, {0, 0, 0});
  expectColor(canvas, 512, 330, {0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Cases, Picture,
                         testing::Values(PictureCase{"AsIs", false, {1, 1, 1}, {255, 0, 0}, {0, 0, 255}},
                                         PictureCase{"Mirrored", true, {1, 1, 1}, {0, 0, 255}, {255, 0, 0}},
                                         PictureCase{"Tinted", false, {0.5f, 1, 1}, {128, 0, 0}, {0, 0, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Decoded once per size it is drawn at, shared by objects of that size, and let go once no object
// holds it.
TEST(Render, PictureIsLoadedOncePerDrawnSizeAndReleasedWhenNoObjectHoldsIt) {
  Scene scene(1024, 768);
  scene.writeRedBluePicture("Images/halves.png");
  scene.display().newImage(nullptr, "Images/halves.png", 100, 50);
  scene.display().newImage(nullptr, "Images/halves.png", 100, 50)->x = 150;
  auto small = scene.display().newImage(nullptr, "Images/halves.png", 10, 10);
  small->x = 300;
  scene.render();
  scene.render();
  EXPECT_EQ(scene.canvas().renderer()->cachedImageCount(), 2u);
  small->removeSelf();
  small.reset();
  for (int frame = 0; frame < 60; ++frame) scene.render();
  EXPECT_EQ(scene.canvas().renderer()->cachedImageCount(), 1u);
}

// A picture with clear rows above and below its bar is drawn only over the bar's bands, whether it
// is drawn at its file's size or resized on loading, and looks as when drawn over its whole box.
class InkOnly : public testing::TestWithParam<float> {};

TEST_P(InkOnly, APictureIsDrawnOnlyWhereItHasInk) {
  Scene scene(1024, 768);  // 2 pixels a content unit: the 64-pixel file drawn 32 units wide keeps its size
  scene.writeBarPicture("Images/bar.png", 64);
  auto bar = scene.display().newImage(nullptr, "Images/bar.png", GetParam(), GetParam());
  bar->x = 200;
  bar->y = 150;
  SoftwareCanvas whole(scene.area(), scene.fonts());
  whole.renderer()->setInkOnly(false);
  const FrameReport& inked = scene.render().renderer()->lastFrame();
  whole.render(scene.display());
  const FrameReport& boxed = whole.renderer()->lastFrame();
  EXPECT_GT(inked.pixelsDrawn, 0);
  EXPECT_LT(inked.pixelsDrawn * 2, boxed.pixelsDrawn) << "the bar is a quarter of the picture's height";
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(scene.canvas().pixel(x, y), whole.pixel(x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, InkOnly, testing::Values(32.0f, 48.0f), [](const auto& info) {
  return info.param == 32.0f ? std::string("AtItsOwnSize") : std::string("ResizedOnLoading");
});

// A picture kept on the stage but not drawn (hidden or faded out) is let go after ten seconds of
// frames, and loaded again, looking the same, when it shows.
TEST(Render, AHiddenPictureIsLetGoAndLoadedAgainWhenShown) {
  Scene scene(1024, 768);
  scene.writeRedBluePicture("Images/halves.png");
  auto picture = scene.display().newImage(nullptr, "Images/halves.png", 100, 50);
  scene.render();
  PixelBox shown = redBox(scene.canvas());
  for (auto hide : {+[](Image& image) { image.isVisible = false; }, +[](Image& image) { image.alpha = 0; }}) {
    hide(*picture);
    for (int frame = 0; frame < 300; ++frame) scene.render();
    EXPECT_EQ(scene.canvas().renderer()->cachedImageCount(), 1u) << "a short while hidden keeps it";
    for (int frame = 0; frame < 400; ++frame) scene.render();
    EXPECT_EQ(scene.canvas().renderer()->cachedImageCount(), 0u);
    picture->isVisible = true;
    picture->alpha = 1;
    scene.render();
    EXPECT_EQ(scene.canvas().renderer()->cachedImageCount(), 1u);
    expectBox(redBox(scene.canvas()), shown);
  }
}

// --- Pictures larger than what shows of them ----------------------------------------------------

// Every pixel of the canvas, to compare two renderings exactly.
std::vector<std::uint32_t> pixelsOf(const SoftwareCanvas& canvas) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.pixel(x, y));
  return pixels;
}

// A picture in which every pixel differs from its neighbours, so that a copy off by one shows.
void writePatternPicture(const fs::path& path, int width, int height) {
  fs::create_directories(path.parent_path());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = SDL_MapRGBA(
          surface->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 13), static_cast<Uint8>((x / 256) * 40 + y % 3),
          static_cast<Uint8>(x % 5 == 0 ? 128 : 255));
  ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

struct PartCase {
  const char* name;
  int width, height;  // the picture's pixels, drawn at that size
  float x, y;         // where its centre is, in content units
  float laterY;       // then moved here
  bool cut;           // whether it stays held in part
};

void PrintTo(const PartCase& c, std::ostream* out) { *out << c.name; }

class PicturePart : public testing::TestWithParam<PartCase> {};

// Standing still with only part of it on screen, a picture keeps just that part; it draws the same
// pixels before and after, and again once moved to show more of it (then held whole again).
TEST_P(PicturePart, OnlyTheVisiblePartIsHeldAndItDrawsAsTheWholeWould) {
  const PartCase& c = GetParam();
  Scene scene(1024, 768), fresh(1024, 768);
  const float scale = scene.area().scale;
  for (Scene* each : {&scene, &fresh}) writePatternPicture(each->directory() / "Images/wide.png", c.width, c.height);
  auto place = [&](Scene& where, float y) {
    auto image = where.display().newImage(nullptr, "Images/wide.png", c.width / scale, c.height / scale);
    image->x = c.x;
    image->y = y;
    return image;
  };
  auto picture = place(scene, c.y);
  const std::size_t whole = std::size_t{4} * c.width * c.height;
  scene.render();
  const auto before = pixelsOf(scene.canvas());
  EXPECT_EQ(scene.canvas().renderer()->cachedImageBytes(), whole);
  for (int frame = 0; frame < 90; ++frame) scene.render();
  if (c.cut)
    EXPECT_LT(scene.canvas().renderer()->cachedImageBytes(), whole * 3 / 4);
  else
    EXPECT_EQ(scene.canvas().renderer()->cachedImageBytes(), whole);
  EXPECT_EQ(scene.canvas().renderer()->cachedImageCount(), 1u);
  EXPECT_TRUE(pixelsOf(scene.canvas()) == before) << "the part draws as the whole picture did";

  picture->y = c.laterY;
  scene.render();
  place(fresh, c.laterY);
  fresh.render();
  EXPECT_TRUE(pixelsOf(scene.canvas()) == pixelsOf(fresh.canvas())) << "moved, it draws as a fresh one";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PicturePart,
    testing::Values(PartCase{"WiderThanTheScreenOddWidth", 2049, 768, 256, 192, 150, true},
                    PartCase{"SlidMostlyBelowTheScreen", 1001, 600, 256, 520, 300, true},
                    PartCase{"CutAtTheLeftAndTop", 1600, 1200, 100, 50, 300, true},
                    PartCase{"AllOnScreen", 400, 300, 256, 192, 100, false},
                    PartCase{"HalfPixelCentre", 1203, 501, 256.25f, 400.25f, 250.25f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A cut picture that is then turned is held whole again, and stays whole once still: cutting it
// at every pause would decode it again at every turn.
TEST(Render, ACutPictureThatTurnsIsHeldWholeFromThen) {
  Scene scene(1024, 768);
  writePatternPicture(scene.directory() / "Images/wide.png", 1100, 300);
  const float scale = scene.area().scale;
  auto picture = scene.display().newImage(nullptr, "Images/wide.png", 1100 / scale, 300 / scale);
  picture->x = 0;  // its left half off the screen
  picture->y = 192;
  const std::size_t whole = std::size_t{4} * 1100 * 300;
  for (int frame = 0; frame < 90; ++frame) scene.render();
  ASSERT_LT(scene.canvas().renderer()->cachedImageBytes(), whole * 3 / 4);
  picture->rotation = 10;
  scene.render();
  EXPECT_EQ(scene.canvas().renderer()->cachedImageBytes(), whole);
  picture->rotation = 0;
  for (int frame = 0; frame < 120; ++frame) scene.render();
  EXPECT_EQ(scene.canvas().renderer()->cachedImageBytes(), whole);
  EXPECT_EQ(scene.canvas().renderer()->cachedImageCount(), 1u);
}

TEST(Render, MissingOrBrokenPictureDrawsNothing) {
  Scene scene(1024, 768);
  fs::create_directories(scene.directory() / "Images");
  std::FILE* file = std::fopen((scene.directory() / "Images/broken.png").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("not a picture", file);
  std::fclose(file);
  auto missing = scene.display().newImage(nullptr, "Images/none.png", 100, 100);
  auto broken = scene.display().newImage(nullptr, "Images/broken.png", 100, 100);
  EXPECT_TRUE(missing->isEmpty());
  EXPECT_FALSE(broken->isEmpty());
  missing->x = missing->y = broken->x = broken->y = 100;
  SoftwareCanvas& canvas = scene.render();
  EXPECT_EQ(boxOf(canvas, [](Rgb c) { return c.r + c.g + c.b > 0; }).x1, 0);
}

// --- Texts ----------------------------------------------------------------------------------------

TEST(Render, TextDrawsTintedPixelsInsideItsBoundsOnly) {
  Scene scene(1024, 768);
  auto text = scene.display().newText(nullptr, "Hello\nworld", 256, 192, "missing font", 40);
  text->tint = kRed;
  ASSERT_GT(text->width(), 40);
  ASSERT_GT(text->height(), 80);
  SoftwareCanvas& canvas = scene.render();

  Bounds bounds = text->contentBounds();
  PixelBox inside{static_cast<int>(scene.area().toScreenX(bounds.xMin)),
                  static_cast<int>(scene.area().toScreenY(bounds.yMin)),
                  static_cast<int>(scene.area().toScreenX(bounds.xMax)) + 1,
                  static_cast<int>(scene.area().toScreenY(bounds.yMax)) + 1};
  PixelBox lit = boxOf(canvas, [](Rgb c) { return c.r > 0 || c.g > 0 || c.b > 0; });
  ASSERT_GT(lit.x1, 0) << "the text drew nothing";
  EXPECT_GE(lit.x0, inside.x0);
  EXPECT_GE(lit.y0, inside.y0);
  EXPECT_LE(lit.x1, inside.x1);
  EXPECT_LE(lit.y1, inside.y1);
  // Glyphs cover a good part of each line, not a stray pixel.
  EXPECT_GT(lit.x1 - lit.x0, (inside.x1 - inside.x0) / 2);
  EXPECT_GT(lit.y1 - lit.y0, (inside.y1 - inside.y0) / 2);
  PixelBox notRed = boxOf(canvas, [](Rgb c) { return c.g > 8 || c.b > 8; });
  EXPECT_EQ(notRed.x1, 0) << "the tint did not colour the text";
}

struct AlignCase {
  const char* name;
  TextAlign align;
  const char* text;
  float shortLineCentre;  // where the short second line sits across the text's width, 0 to 1
};

void PrintTo(const AlignCase& c, std::ostream* out) { *out << c.name; }

class TextLines : public testing::TestWithParam<AlignCase> {};

TEST_P(TextLines, LinesAreAlignedAndStackedAsMeasured) {
  const AlignCase& c = GetParam();
  Scene scene(1024, 768);
  auto text = scene.display().newText(nullptr, c.text, 256, 192, "font", 30);
  text->align = c.align;
  SoftwareCanvas& canvas = scene.render();
  const ContentArea& area = scene.area();
  Bounds bounds = text->contentBounds();
  int left = static_cast<int>(area.toScreenX(bounds.xMin)), right = static_cast<int>(area.toScreenX(bounds.xMax));
  int top = static_cast<int>(area.toScreenY(bounds.yMin)), bottom = static_cast<int>(area.toScreenY(bounds.yMax));
  int lineHeight = (bottom - top) / 3;  // every case has three lines, the last one empty

  auto litIn = [&](int rowBegin, int rowEnd) {
    PixelBox rows{right, rowEnd, left, rowBegin};
    bool any = false;
    for (int y = rowBegin; y < rowEnd; ++y)
      for (int x = left - 2; x <= right + 2; ++x)
        if (rgbOf(canvas.pixel(x, y)).r > 128) {
          any = true;
          rows.x0 = std::min(rows.x0, x);
          rows.x1 = std::max(rows.x1, x + 1);
        }
    return any ? rows : PixelBox{};
  };
  PixelBox second = litIn(top + lineHeight, top + 2 * lineHeight);
  ASSERT_GT(second.x1, 0) << "the second line drew nothing";
  float centre = ((second.x0 + second.x1) / 2.0f - left) / static_cast<float>(right - left);
  EXPECT_NEAR(centre, c.shortLineCentre, 0.08f);
  EXPECT_EQ(litIn(top + 2 * lineHeight + 2, bottom).x1, 0) << "the empty last line has ink";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLines,
                         testing::Values(AlignCase{"Left", TextAlign::Left, "Wide first line\nXX\n", 0.04f},
                                         AlignCase{"Center", TextAlign::Center, "Wide first line\nXX\n", 0.5f},
                                         AlignCase{"Right", TextAlign::Right, "Wide first line\nXX\n", 0.96f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Render, TextTextureIsKeptWhileUnchangedAndReleasedWithItsObject) {
  Scene scene(1024, 768);
  auto text = scene.display().newText(nullptr, "A", 256, 192, "font", 30);
  scene.render();
  EXPECT_EQ(scene.canvas().renderer()->cachedTextCount(), 1u);
  text->setText("B");
  scene.render();
  EXPECT_EQ(scene.canvas().renderer()->cachedTextCount(), 1u);
  text->removeSelf();
  text.reset();
  for (int frame = 0; frame < 60; ++frame) scene.render();
  EXPECT_EQ(scene.canvas().renderer()->cachedTextCount(), 0u);
}

// --- Screenshots ----------------------------------------------------------------------------------

TEST(Screenshot, WritesAPngOfTheScreenWithoutVideo) {
  bool videoBefore = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  Scene scene(1280, 720);
  scene.display().newRect(nullptr, -20, 192, 40, 40)->tint = kRed;
  scene.display().newRect(nullptr, 256, 192, 512, 384)->tint = {0, 0, 1};
  std::string path = (scene.directory() / "shot.png").string();
  ASSERT_TRUE(writeScreenshot(scene.display(), scene.area(), scene.fonts(), path));
  if (!videoBefore) {
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 1280);
  EXPECT_EQ(loaded->h, 720);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  auto at = [&](int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return Rgb{p[0], p[1], p[2]};
  };
  Rgb band = at(120, 360), content = at(640, 360), empty = at(40, 360);
  EXPECT_EQ(band.r, 255);
  EXPECT_EQ(content.b, 255);
  EXPECT_EQ(empty.r + empty.g + empty.b, 0);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
}

TEST(Screenshot, UnwritablePathFails) {
  Scene scene(64, 48);
  EXPECT_FALSE(writeScreenshot(scene.display(), scene.area(), scene.fonts(), "/nonexistent-dir/x/shot.png"));
}

}  // namespace
}  // namespace engine
