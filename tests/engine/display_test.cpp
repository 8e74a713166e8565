/*
 * Checks how the content is fitted to a screen and how the display tree places, lists, orders and
 * removes objects. The first test calls ContentArea alone; the others build scenes through the
 * fixture's display() and read back positions, draw list entries, child order or measured sizes.
 * Objects are held here by shared pointers, so leaving the tree and being destroyed are separate
 * events. An object made with a null parent is still drawn, and comes before what is in the
 * overlay.
 */
#include <gtest/gtest.h>

#include "engine/display/content_area.h"
#include "engine/storage/files.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

TEST(ContentAreaTest, FitsBandsAboveThreeToTwoAndOnPortraitScreensAndFillsAndCutsUpToIt) {
  struct Case {
    int width, height;
    bool bands;
    // The screen's corners in content units, where the content itself spans 0,0 to 512,384. A
    // negative origin is the width of a band, a positive one the part cut off. For 1920x1080 the
    // scale is 1080 / 384 = 2.8125, so the screen is 1920 / 2.8125 = 682.667 units wide; the
    // 170.667 beyond 512 are split into 85.333 on each side. For 2160x1440 the scale is 2160 / 512
    // = 4.21875, which leaves 341.333 of the 384 units in height and cuts 21.333 at top and
    // bottom.
    float originX, originY, edgeX, edgeY, scale;
    // Chosen by scale: in these cases 0.9375 takes no suffix, 1.5 to 2.8125 take "@2x", and 3.0 to
    // 4.21875 take "@4x".
    const char* suffix;
  };
  const Case cases[] = {
      {1024, 768, false, 0, 0, 512, 384, 2.0f, "@2x"},                  // 4:3 exactly
      {1920, 1080, true, -85.333f, 0, 597.333f, 384, 2.8125f, "@2x"},   // 16:9: bands left and right
      {2160, 1440, false, 0, 21.333f, 512, 362.667f, 4.21875f, "@4x"},  // 3:2: top and bottom cut
      {480, 320, false, 0, 21.333f, 512, 362.667f, 0.9375f, ""},        // 3:2 small
      {2048, 1536, false, 0, 0, 512, 384, 4.0f, "@4x"},
      {768, 576, false, 0, 0, 512, 384, 1.5f, "@2x"},                   // @2x from exactly 1.5
      {2400, 1080, true, -170.667f, 0, 682.667f, 384, 2.8125f, "@2x"},  // 20:9
      // Portrait, whatever the proportions: fitted whole, bands above and below.
      {1080, 1920, true, 0, -263.111f, 512, 647.111f, 2.109375f, "@2x"},
      {1536, 2048, true, 0, -149.333f, 512, 533.333f, 3.0f, "@4x"},  // a tablet upright: nothing cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto area = engine::ContentArea::fit(c.width, c.height);
    EXPECT_EQ(area.bands, c.bands);
    EXPECT_NEAR(area.scale, c.scale, 1e-3);
    EXPECT_NEAR(area.screenOriginX, c.originX, 1e-2);
    EXPECT_NEAR(area.screenOriginY, c.originY, 1e-2);
    EXPECT_NEAR(area.screenEdgeX, c.edgeX, 1e-2);
    EXPECT_NEAR(area.screenEdgeY, c.edgeY, 1e-2);
    EXPECT_STREQ(area.imageSuffix(), c.suffix);
    // Ties the corners to pixels: whatever the bands or cuts, the left edge must land on pixel 0
    // and the bottom edge on the full screen height.
    EXPECT_NEAR(area.toScreenX(area.screenOriginX), 0, 1e-3);
    EXPECT_NEAR(area.toScreenY(area.screenEdgeY), c.height, 1e-2);
  }
}

class DisplayTest : public EngineFixture {};

TEST_F(DisplayTest, ImagesUseTheBestExistingVariantAndMissingOnesAreEmptyAndReported) {
  ASSERT_TRUE(engine::makeDirectories(resources_.file("Images")));
  // The files hold a single "x" and are no real pictures, so the choice of variant must rest on
  // which files exist, not on decoding them.
  for (const char* name :
       {"Images/both.png", "Images/both@2x.png", "Images/base.png", "Images/four@4x.png", "Images/four.png"})
    ASSERT_TRUE(engine::writeFileAtomically(resources_.file(name), "x"));
  std::vector<std::string> missing;
  engine().diagnostics().setMissingHandler([&](const std::string& path) { missing.push_back(path); });

  // 1024x768 is scale 2: "@2x" where it exists, else the base file; a "@4x" alone is not used.
  EXPECT_EQ(display().newImage(nullptr, "Images/both.png", 10, 10)->filePath(), resources_.file("Images/both@2x.png"));
  EXPECT_EQ(display().newImage(nullptr, "Images/base.png", 10, 10)->filePath(), resources_.file("Images/base.png"));
  EXPECT_EQ(display().newImage(nullptr, "Images/four.png", 10, 10)->filePath(), resources_.file("Images/four.png"));
  auto absent = display().newImage(nullptr, "Images/absent.png", 30, 20);
  EXPECT_TRUE(absent->isEmpty());
  EXPECT_EQ(absent->width(), 30) << "an empty image keeps its size, so layout code works on it";
  // Comparing the whole list also shows that base.png and four.png, which have no "@2x" file, are
  // not reported, and that the report carries the name asked for, without a suffix.
  EXPECT_EQ(missing, (std::vector<std::string>{"Images/absent.png"}));
}

TEST_F(DisplayTest, PointsConvertThroughNestedGroupsRotationScaleAndAnchoredGroups) {
  auto outer = display().newGroup();
  outer->x = 100;
  outer->y = 50;
  outer->rotation = 90;
  auto inner = display().newGroup(outer.get());
  inner->xScale = inner->yScale = 2;
  auto rect = display().newRect(inner.get(), 10, 0, 20, 10);

  engine::Point p = rect->localToContent({0, 0});
  EXPECT_NEAR(p.x, 100, 1e-4);  // (10,0) scaled to (20,0), turned 90° clockwise to (0,20)
  EXPECT_NEAR(p.y, 70, 1e-4);
  // The way back must undo the same chain in reverse: the offset, the 90° turn, the doubling, then
  // the rectangle's own position.
  engine::Point back = rect->contentToLocal(p);
  EXPECT_NEAR(back.x, 0, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);

  // An anchored group sits at its children's centre.
  auto anchored = display().newGroup();
  anchored->anchorChildren = true;
  // The rectangles are centred on x = 0 and x = 100 and are 20 wide, so together they span -10 to
  // 110: 120 wide with the centre at 50. Putting that centre at 256 moves the first child to 256 +
  // (0 - 50) = 206.
  display().newRect(anchored.get(), 0, 0, 20, 20);
  display().newRect(anchored.get(), 100, 0, 20, 20);
  anchored->x = 256;
  anchored->y = 192;
  engine::Point center = anchored->contentCenter();
  EXPECT_NEAR(center.x, 256, 1e-4);
  EXPECT_NEAR(center.y, 192, 1e-4);
  EXPECT_NEAR(anchored->width(), 120, 1e-4);
  EXPECT_NEAR(anchored->children()[0]->contentCenter().x, 206, 1e-4);
}

TEST_F(DisplayTest, TheDrawListHoldsWhatShowsInDrawingOrderWithItsTransformAndAlphaInTheTree) {
  auto alert = display().newRect(&display().overlay(), 0, 0, 5, 5);  // made first, drawn last
  auto group = display().newGroup();
  group->x = 100;
  group->y = 50;
  group->rotation = 90;
  group->alpha = 0.5f;
  auto inner = display().newRect(group.get(), 10, 0, 20, 10);
  inner->alpha = 0.5f;
  auto hidden = display().newGroup();
  hidden->isVisible = false;
  display().newRect(hidden.get(), 0, 0, 5, 5);
  auto faded = display().newGroup();
  // The child keeps an alpha of 1, so it can be left out only because its group's alpha counts for
  // it too.
  faded->alpha = 0;
  display().newRect(faded.get(), 0, 0, 5, 5)->alpha = 1;
  display().newRect(nullptr, 0, 0, 5, 5)->alpha = 0;
  auto last = display().newRect(nullptr, 1, 2, 3, 4);

  const auto& entries = display().drawList().entries();
  ASSERT_EQ(entries.size(), 3u) << "groups are walked, and nothing hidden or faded out is listed";
  EXPECT_EQ(entries[0].object, inner.get());
  EXPECT_EQ(entries[1].object, last.get());
  EXPECT_EQ(entries[2].object, alert.get());
  // The alphas multiply down the tree: 0.5 of the group times 0.5 of the rectangle.
  EXPECT_FLOAT_EQ(entries[0].alpha, 0.25f);
  EXPECT_FLOAT_EQ(entries[1].alpha, 1);
  for (const auto& entry : entries) {
    // The transform in the list and localToContent must agree, or objects would be drawn in one
    // place and converted to another. The point (1,1) is off the origin, so a wrong turn shows as
    // well as a wrong offset.
    const engine::Point listed = entry.transform.apply({1, 1});
    const engine::Point expected = entry.object->localToContent({1, 1});
    EXPECT_NEAR(listed.x, expected.x, 1e-4);
    EXPECT_NEAR(listed.y, expected.y, 1e-4);
  }

  // Listed anew each time: a change shows in the next list.
  last->isVisible = false;
  EXPECT_EQ(display().drawList().entries().size(), 2u);
}

TEST_F(DisplayTest, FrontAndBackOrderingAndRemovalEndTheObjectsOwnCallbacks) {
  auto group = display().newGroup();
  auto a = display().newRect(group.get(), 0, 0, 1, 1);
  auto b = display().newRect(group.get(), 0, 0, 1, 1);
  auto c = display().newRect(group.get(), 0, 0, 1, 1);
  a->toFront();
  EXPECT_EQ(group->children(), (std::vector<std::shared_ptr<engine::DisplayObject>>{b, c, a}));
  a->toBack();
  EXPECT_EQ(group->children(), (std::vector<std::shared_ptr<engine::DisplayObject>>{a, b, c}));

  int timerRuns = 0;
  engine().timers().after(
      10, [&] { ++timerRuns; }, b->owner());
  b->setTouchListener([](const engine::TouchEvent&) { return true; });
  // The test's own pointer keeps b alive past this call, so the timer and the touch listener must
  // end through the removal itself and not through b's destruction.
  b->removeSelf();
  b->removeSelf();  // twice is harmless
  EXPECT_EQ(group->numChildren(), 2u);
  EXPECT_FALSE(b->hasTouchListener());
  EXPECT_EQ(b->parent(), nullptr);
  frames(3);
  EXPECT_EQ(timerRuns, 0);

  // Inserting into another group moves the object.
  auto other = display().newGroup();
  // The old group is left with a alone, since b was removed above; no explicit removal of c is
  // needed first.
  other->insert(c);
  EXPECT_EQ(group->numChildren(), 1u);
  EXPECT_EQ(c->parent(), other.get());
}

TEST_F(DisplayTest, TextsAreMeasuredSoTheyCanBeLaidOut) {
  auto small = display().newText(nullptr, "Hello", 0, 0, "no such font", 18);
  auto large = display().newText(nullptr, "Hello", 0, 0, "no such font", 36);
  auto twoLines = display().newText(nullptr, "Hello\nHello", 0, 0, "no such font", 36);
  EXPECT_GT(small->width(), 0);
  // Doubling the font size need not double the width exactly, so the bounds are loose: 15% of the
  // small width here, 30% of a line's height below.
  EXPECT_NEAR(large->width(), 2 * small->width(), small->width() * 0.15);
  EXPECT_NEAR(twoLines->height(), 2 * large->height(), large->height() * 0.3);
  // Twice the small width is about what this text measured before, so the check below passes only
  // if setText measures again.
  large->setText("Hello, world");
  EXPECT_GT(large->width(), 2 * small->width());
}

}  // namespace
