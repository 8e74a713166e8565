// The words a parent reads over the game's backdrops (the choose screens' headings where the sky meets
// the panel's wave crest, the party's banners on the pale sky) must stand out from every backdrop
// they are drawn on: at least 3:1 along the letters' outer edge, measured on the built pictures laid
// over the colours of the built backdrops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/resources/picture_on_face.h"

namespace {

using namespace picture_contrast;

const std::filesystem::path kUI = std::filesystem::path(FLINDLE_RESOURCE_DIR) / "Images" / "UI";
constexpr double kLeast = 3.0;

Picture loaded(const std::string& file) {
  Picture picture;
  EXPECT_TRUE(load(kUI / file, picture)) << file;
  return picture;
}

// The mean colour of a picture over a box given in fractions of its size.
Rgba meanOver(const Picture& picture, double left, double top, double right, double bottom, const Rgba& tint) {
  Rgba sum;
  int count = 0;
  for (int y = static_cast<int>(top * picture.h); y < static_cast<int>(bottom * picture.h); ++y)
    for (int x = static_cast<int>(left * picture.w); x < static_cast<int>(right * picture.w); ++x) {
      const Rgba& p = picture.at(x, y);
      sum.r += p.r;
      sum.g += p.g;
      sum.b += p.b;
      ++count;
    }
  return {sum.r / count * tint.r, sum.g / count * tint.g, sum.b / count * tint.b, 1};
}

Picture filled(int w, int h, const Rgba& colour) {
  return {w, h, std::vector<Rgba>(static_cast<size_t>(w * h), colour)};
}

struct Backdrop {
  const char* name;
  Rgba colour;
};

TEST(WordPicturesTest, HeadingsAndBannersStandOutFromEveryBackdropTheyAreDrawnOn) {
  const Picture sky = loaded("bgWide.png");  // 900 x 384, centred on the content
  const Picture panel = loaded("underlineWide.png");
  const Rgba themeBlue{54 / 255.0f, 184 / 255.0f, 234 / 255.0f, 1};
  const Rgba none{1, 1, 1, 1};
  // The headings stand 20 units below the top, across the wave crest; the banners at the centre.
  const Backdrop topSky{"the sky at the top", meanOver(sky, 0.4, 0.03, 0.6, 0.08, none)};
  const Backdrop wave{"the coloured panel", meanOver(panel, 0.45, 0.45, 0.55, 0.55, themeBlue)};
  const Backdrop midSky{"the sky at the centre", meanOver(sky, 0.34, 0.45, 0.66, 0.55, none)};
  const Rgba headingTint{1, 50 / 255.0f, 0, 1};  // the choose headings are tinted as the select heading
  struct Case {
    const char* file;
    std::vector<Backdrop> backdrops;
    Rgba tint;
  };
  const Case cases[] = {
      {"chooseAGame@2x.png", {topSky, wave}, headingTint},   {"chooseARange@2x.png", {topSky, wave}, headingTint},
      {"chooseAMode@2x.png", {topSky, wave}, headingTint},   {"popThoseBalloons@2x.png", {midSky}, none},
      {"youreDoingGreat@2x.png", {midSky}, none},
  };
  for (const Case& c : cases) {
    const Picture words = loaded(c.file);
    for (const Backdrop& backdrop : c.backdrops) {
      SCOPED_TRACE(std::string(c.file) + " on " + backdrop.name);
      const Picture under = filled(words.w, words.h, backdrop.colour);
      const RingContrast edge = ringContrast(place(words, 1, c.tint, under), under, 2);
      ASSERT_GT(edge.pixels, 0);
      EXPECT_GE(edge.low, kLeast) << "median " << edge.median;
    }
  }
}

}  // namespace
