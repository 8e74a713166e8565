// Text measurement: lines, fallbacks to the system font and to a fixed advance.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/font_library.h"

namespace engine {
namespace {

// Tests that compare real glyph sizes skip when this is false, so a machine without the font does
// not fail them.
bool haveSystemFont() { return std::filesystem::exists(FontLibrary::kSystemFont); }

TEST(FontLibrary, LinesStackAndTheWidestLineSetsTheWidth) {
  if (!haveSystemFont()) GTEST_SKIP() << "system font not installed";
  FontLibrary fonts;
  TextSize one = fonts.measure(FontLibrary::kSystemFont, 20, "Hello");
  TextSize shortLine = fonts.measure(FontLibrary::kSystemFont, 20, "Hi");
  TextSize two = fonts.measure(FontLibrary::kSystemFont, 20, "Hi\nHello");
  // The final line break opens a third, empty line, which counts with its full height.
  TextSize three = fonts.measure(FontLibrary::kSystemFont, 20, "Hello\nHi\n");
  EXPECT_GT(one.width, shortLine.width);
  EXPECT_GE(one.height, 20);
  EXPECT_LT(one.height, 30);
  EXPECT_FLOAT_EQ(two.width, one.width);
  EXPECT_FLOAT_EQ(two.height, 2 * one.height);
  EXPECT_FLOAT_EQ(three.height, 3 * one.height);
}

TEST(FontLibrary, SizeIsInContentUnitsAndGrowsWithTheFontSize) {
  if (!haveSystemFont()) GTEST_SKIP() << "system font not installed";
  FontLibrary fonts;
  TextSize small = fonts.measure(FontLibrary::kSystemFont, 20, "Matching cards");
  TextSize large = fonts.measure(FontLibrary::kSystemFont, 40, "Matching cards");
  // A fractional size must give a width strictly between those of 20 and 40.
  TextSize between = fonts.measure(FontLibrary::kSystemFont, 30.4f, "Matching cards");
  EXPECT_NEAR(large.width / small.width, 2.0f, 0.1f);
  EXPECT_NEAR(large.height / small.height, 2.0f, 0.1f);
  EXPECT_GT(between.width, small.width);
  EXPECT_LT(between.width, large.width);
}

TEST(FontLibrary, UnusableFontFilesMeasureWithTheSystemFont) {
  if (!haveSystemFont()) GTEST_SKIP() << "system font not installed";
  std::string broken = (std::filesystem::temp_directory_path() / "render-font-test-broken.ttf").string();
  std::FILE* file = std::fopen(broken.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("not a font", file);
  // Closing flushes the text, so the library finds a file that exists but holds no font.
  std::fclose(file);

  FontLibrary fonts;
  TextSize expected = fonts.measure(FontLibrary::kSystemFont, 24, "Flindle");
  // Three ways to fail: no name, no such file, and a file that is no font. Each must give the
  // system font's exact size and a font to draw with.
  for (const std::string& fontFile : {std::string(), std::string("/nowhere/font.ttf"), broken}) {
    TextSize size = fonts.measure(fontFile, 24, "Flindle");
    EXPECT_FLOAT_EQ(size.width, expected.width) << fontFile;
    EXPECT_FLOAT_EQ(size.height, expected.height) << fontFile;
    EXPECT_NE(fonts.font(fontFile, 24), nullptr) << fontFile;
  }
  std::remove(broken.c_str());
}

TEST(FontLibrary, WithoutAnyFontTextsStillHaveASize) {
  // The fallback path leads nowhere as well, so no font can be opened and the fixed advance has to
  // serve.
  FontLibrary fonts("/nowhere/system.ttf");
  TextSize size = fonts.measure("/nowhere/font.ttf", 10, "abcd\nné");  // code points, not bytes
  // The widest line has four letters, each 0.6 of the font size: 4 * 0.6 * 10 = 24.
  EXPECT_FLOAT_EQ(size.width, 4 * 0.6f * 10);
  EXPECT_GT(size.height, 2 * 10);
  // Measuring works without a font, but asking for one gives null, so having a size does not mean
  // the text can be drawn.
  EXPECT_EQ(fonts.font("/nowhere/font.ttf", 10), nullptr);
}

TEST(FontLibrary, LibrariesShareTheFontSubsystem) {
  if (!haveSystemFont()) GTEST_SKIP() << "system font not installed";
  FontLibrary outer;
  {
    FontLibrary inner;
    // Measuring makes the inner library open a font, so it has really used the subsystem before it
    // is destroyed.
    inner.measure(FontLibrary::kSystemFont, 12, "x");
  }
  // The inner library's end must not shut the subsystem down under the outer one: a size not
  // opened before still opens.
  EXPECT_NE(outer.font(FontLibrary::kSystemFont, 13), nullptr);
}

}  // namespace
}  // namespace engine
