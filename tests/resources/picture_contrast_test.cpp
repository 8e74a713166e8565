// A picture a child cannot tell from its card is no picture: every picture a card face shows, in every
// game and at every size it is drawn, must stand out from the face by at least 3:1 along its outline.
// Each is drawn on the built card face at each image-set scale as the game draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "app/game/card_catalogue.h"
#include "tests/resources/picture_on_face.h"

namespace {

using namespace picture_contrast;

const std::filesystem::path kImages = std::filesystem::path(FLINDLE_RESOURCE_DIR) / "Images";
constexpr double kLeast = 3.0;

struct Drawing {
  std::string name;  // image "Images/" + name + ".png"
  std::string role;  // where the game draws it this way
  double scale;      // of the image's catalogue size
  int copies = 1;    // on the card
  Rgba tint{1, 1, 1, 1};
};

// Every way a card face draws a picture: picture cards at their scale, the countable items of group
// cards at each count's scale, digits tinted brown at the one- and two-digit scales.
std::vector<Drawing> everyDrawing() {
  std::vector<Drawing> drawings;
  for (const flindle::ColourGroup& group : flindle::colourGroupTable())
    for (const flindle::PictureRecord& picture : group) drawings.push_back({picture.name, "picture card", picture.s});
  const std::array<float, 10>& counts = flindle::countScaleTable();
  for (const flindle::CountableItem& item : flindle::countableItemTable())
    for (size_t count = 0; count < counts.size(); ++count)
      drawings.push_back(
          {item.name, "group of " + std::to_string(count + 1), counts[count] * item.s, static_cast<int>(count + 1)});
  const Rgba brown{86 / 255.0f, 61 / 255.0f, 45 / 255.0f, 1};
  for (int digit = 0; digit <= 9; ++digit)
    drawings.push_back({std::to_string(digit) + "Digit", "digit", 0.8, 1, brown});
  for (int digit : {0, 1}) drawings.push_back({std::to_string(digit) + "Digit", "number 10", 0.73, 2, brown});
  return drawings;
}

struct Worst {
  double low = 1e9, median = 0;
  std::string where;
};

class PictureContrast : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError(); }
  void TearDown() override { IMG_Quit(); }
};

// A square picture of `inside`, with a `rim` colour `rimWidth` pixels deep along its edge.
Picture square(int side, Rgba inside, Rgba rim, int rimWidth) {
  Picture out{side, side, std::vector<Rgba>(static_cast<size_t>(side * side), inside)};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (std::min({x, y, side - 1 - x, side - 1 - y}) < rimWidth) out.at(x, y) = rim;
  return out;
}

// The ruler itself, on drawn squares: a white picture on a white face is as faint as it gets, a
// dark rim stands out even when the picture is drawn at a quarter of its size, and so does a
// light picture whose rim is dark, but not one whose rim is only a hair in the image.
TEST_F(PictureContrast, TheRingTellsAFaintEdgeFromAnOutlinedOne) {
  const Rgba white{1, 1, 1, 1}, grey{0.45f, 0.45f, 0.45f, 1}, black{0, 0, 0, 1};
  const Picture face{40, 40, std::vector<Rgba>(1600, white)};
  struct Case {
    const char* what;
    Picture picture;
    double scale;
    double least, most;
  };
  const Case cases[] = {
      {"white on white", square(24, white, white, 0), 1, 1.0, 1.01},
      {"black", square(24, black, black, 0), 1, 20, 21.1},
      {"black at a quarter", square(96, black, black, 0), 0.25, 20, 21.1},
      {"white with a grey rim", square(24, white, grey, 2), 1, 4.5, 5.2},
      {"grey rim a quarter of a pixel when drawn", square(96, white, grey, 1), 0.25, 1.0, 1.8},
  };
  for (const Case& c : cases) {
    const RingContrast ring = ringContrast(place(c.picture, c.scale, white, face), face, 1);
    EXPECT_GT(ring.pixels, 0) << c.what;
    EXPECT_GE(ring.low, c.least) << c.what;
    EXPECT_LE(ring.low, c.most) << c.what;
  }
}

TEST_F(PictureContrast, EveryPictureStandsOutFromItsCardFaceAtEveryScale) {
  std::map<std::string, Worst> worst;  // by picture
  for (auto [scale, suffix] : {std::pair{1, ""}, {2, "@2x"}, {4, "@4x"}}) {
    Picture face;
    ASSERT_TRUE(load(kImages / (std::string("blankWideCard") + suffix + ".png"), face)) << IMG_GetError();
    std::map<std::string, Picture> files;
    for (const Drawing& drawing : everyDrawing()) {
      auto [file, fresh] = files.try_emplace(drawing.name);
      if (fresh) {
        ASSERT_TRUE(load(kImages / (drawing.name + suffix + ".png"), file->second)) << drawing.name << suffix;
      }
      const Picture drawn = place(file->second, drawing.scale, drawing.tint, face);
      // The ring is half a content unit wide: one pixel on the common double-density screens.
      const RingContrast ring = ringContrast(drawn, face, std::max(1, scale / 2));
      ASSERT_GT(ring.pixels, 0) << drawing.name << suffix << " draws nothing";
      Worst& entry = worst[drawing.name];
      if (ring.low < entry.low) entry = {ring.low, ring.median, drawing.role + suffix};
    }
  }
  std::vector<std::pair<std::string, Worst>> ranked(worst.begin(), worst.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second.low < b.second.low; });
  std::ostringstream faint;
  for (const auto& [name, entry] : ranked) {
    std::ostringstream figure;
    figure.precision(3);
    figure << entry.low << ":1 (median " << entry.median << ":1, " << entry.where << ")";
    RecordProperty(name, figure.str());
    if (entry.low < kLeast) faint << "\n  " << name << " " << figure.str();
  }
  EXPECT_TRUE(faint.str().empty()) << "outlines fainter than " << kLeast << ":1 on the card face:" << faint.str();
}

}  // namespace
