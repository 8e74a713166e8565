// In the colors game a pair is two different pictures of one colour group, so every picture must read
// as its group's colour and as no other. These tests measure the built images the way a child sees
// them: the dominant hue of the coloured pixels and how light that colour is.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kResources = FLINDLE_RESOURCE_DIR;

struct ColourGroup {
  const char* colour;
  std::vector<const char*> pictures;
};

// The ten colour groups of the card catalogue, with the colour each group is drawn in.
const std::vector<ColourGroup> kGroups = {
    {"blue", {"cardItem7", "guitar", "jeans", "crayon"}},
    {"brown", {"cardItem2", "bear", "boot", "coconut"}},
    {"green", {"cardItem3", "cardItem4", "cardItem13", "toothbrush"}},
    {"orange", {"cardItem5", "cardItem11", "cardItem21", "cardItem22"}},
    {"pink", {"cardItem1", "flower", "shoe", "candy"}},
    {"purple", {"cardItem23", "backpack", "hippo", "purpleBalloon"}},
    {"red", {"cardItem6", "wagon", "cardItem9", "cardItem27", "cardItem46"}},
    {"yellow", {"cardItem14", "cardItem10", "yellowSunSmall", "bus"}},
    {"white", {"cardItem44", "sock", "elephant", "cloud"}},
    {"black", {"car", "glasses", "shirt"}},
};

struct Measure {
  double hue = 0;        // degrees, centre of the most common hue among coloured pixels
  double lightness = 0;  // median lightness of the fill's pixels of that hue
  double overall = 0;    // mean lightness of the fill
  double colourful = 0;  // share of opaque pixels that are clearly coloured
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface LoadRgba(const std::filesystem::path& path) {
  Surface loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

void ToHsl(double r, double g, double b, double& h, double& s, double& l) {
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  l = (high + low) / 2;
  const double span = high - low;
  if (span < 1e-9) {
    h = s = 0;
    return;
  }
  s = l > 0.5 ? span / (2 - high - low) : span / (high + low);
  if (high == r)
    h = std::fmod((g - b) / span + 6, 6.0);
  else if (high == g)
    h = (b - r) / span + 2;
  else
    h = (r - g) / span + 4;
  h *= 60;
}

// The outer pixels of a card picture's silhouette are its outline, a darker shade of the picture's own
// colour so it stands out from the card face (PictureContrast measures it). The outline keeps the
// picture's hue, so hue and colourfulness count every pixel; how light the picture reads is its
// fill's, so lightness counts only pixels deeper than the outline inside the silhouette.
constexpr int kOutlineDepth = 3;

std::vector<bool> InsideOutline(SDL_Surface* surface) {
  const auto* pixels = static_cast<const Uint8*>(surface->pixels);
  auto covered = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < surface->w && y < surface->h && pixels[y * surface->pitch + x * 4 + 3] == 255;
  };
  std::vector<bool> inside(static_cast<size_t>(surface->w * surface->h));
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      bool all = true;
      for (int dy = -kOutlineDepth; dy <= kOutlineDepth && all; ++dy)
        for (int dx = -kOutlineDepth; dx <= kOutlineDepth && all; ++dx) all = covered(x + dx, y + dy);
      inside[static_cast<size_t>(y * surface->w + x)] = all;
    }
  return inside;
}

Measure MeasureImage(SDL_Surface* surface) {
  constexpr int kBins = 36;
  const std::vector<bool> inside = InsideOutline(surface);
  struct Pixel {
    double hue, lightness;
    bool fill;
  };
  std::array<std::vector<Pixel>, kBins> bins;
  double lightness_sum = 0;
  int opaque = 0, fill = 0, coloured = 0;
  const auto* pixels = static_cast<const Uint8*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const Uint8* p = pixels + y * surface->pitch + x * 4;
      if (p[3] < 160) continue;
      const bool in_fill = inside[static_cast<size_t>(y * surface->w + x)];
      double h, s, l;
      ToHsl(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, h, s, l);
      ++opaque;
      if (in_fill) ++fill, lightness_sum += l;
      if (s > 0.25 && l > 0.08 && l < 0.95) {
        ++coloured;
        bins[static_cast<int>(h / 10) % kBins].push_back({h, l, in_fill});
      }
    }
  }
  Measure m;
  if (fill == 0) return m;
  m.overall = lightness_sum / fill;
  m.colourful = static_cast<double>(coloured) / opaque;
  // Neighbouring bins count together so a colour that straddles a bin edge is not split in two.
  int best = 0;
  size_t best_count = 0;
  for (int i = 0; i < kBins; ++i) {
    const size_t count = bins[i].size() + bins[(i + 1) % kBins].size() + bins[(i + kBins - 1) % kBins].size();
    if (count > best_count) best_count = count, best = i;
  }
  // Hue of the winning window as a circular mean, lightness as the median of the same pixels.
  std::vector<double> lights;
  double sx = 0, sy = 0;
  for (int d : {-1, 0, 1}) {
    for (const Pixel& p : bins[(best + d + kBins) % kBins]) {
      if (p.fill) lights.push_back(p.lightness);
      sx += std::cos(p.hue * M_PI / 180);
      sy += std::sin(p.hue * M_PI / 180);
    }
  }
  m.hue = std::fmod(std::atan2(sy, sx) * 180 / M_PI + 360, 360.0);
  if (!lights.empty()) {
    std::nth_element(lights.begin(), lights.begin() + lights.size() / 2, lights.end());
    m.lightness = lights[lights.size() / 2];
  }
  return m;
}

// Half-open [from, to), wrapping through 0 when from > to.
bool HueIn(double hue, double from, double to) {
  return from <= to ? hue >= from && hue < to : hue >= from || hue < to;
}

// Each colour's band. Chromatic bands need a good share of coloured pixels; white and black are
// the pictures with little colour, told apart by how light they are.
bool InBand(const std::string& colour, const Measure& m) {
  const bool chromatic = m.colourful >= 0.35;
  if (colour == "white") return !chromatic && m.overall >= 0.75;
  if (colour == "black") return !chromatic && m.overall <= 0.38;
  if (!chromatic) return false;
  if (colour == "red") return HueIn(m.hue, 345, 15) && m.lightness < 0.66;
  if (colour == "pink") return HueIn(m.hue, 300, 345) || (HueIn(m.hue, 345, 15) && m.lightness >= 0.66);
  if (colour == "brown") return HueIn(m.hue, 15, 50) && m.lightness < 0.47;
  if (colour == "orange") return HueIn(m.hue, 15, 46) && m.lightness >= 0.47;
  if (colour == "yellow") return HueIn(m.hue, 46, 70) && m.lightness >= 0.47;
  if (colour == "green") return HueIn(m.hue, 70, 165);
  if (colour == "blue") return HueIn(m.hue, 185, 250);
  if (colour == "purple") return HueIn(m.hue, 255, 300);
  return false;
}

class ColourGroups : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError(); }
  void TearDown() override { IMG_Quit(); }
};

TEST_F(ColourGroups, EveryPictureReadsAsItsGroupsColourAndNoOther) {
  for (const auto& group : kGroups) {
    for (const char* picture : group.pictures) {
      const auto path = kResources / "Images" / (std::string(picture) + ".png");
      Surface image = LoadRgba(path);
      ASSERT_TRUE(image) << path << ": " << IMG_GetError();
      const Measure m = MeasureImage(image.get());
      std::vector<std::string> matches;
      for (const auto& other : kGroups)
        if (InBand(other.colour, m)) matches.push_back(other.colour);
      const std::string seen = matches.empty() ? "no colour" : matches.front();
      EXPECT_EQ(matches, std::vector<std::string>{group.colour})
          << picture << " should be " << group.colour << " but reads as " << seen << " (hue " << m.hue << ", lightness "
          << m.lightness << ", overall " << m.overall << ", coloured " << m.colourful << ")";
    }
  }
}

TEST_F(ColourGroups, BandsDoNotOverlap) {
  // Sample the whole measurement space: no point may belong to two colours, or a picture could be
  // "in its band" and still be mistaken for another group.
  for (double hue = 0; hue < 360; hue += 2.5)
    for (double light = 0.01; light < 1; light += 0.01)
      for (double colourful : {0.1, 0.8}) {
        Measure m{hue, light, light, colourful};
        int count = 0;
        for (const auto& group : kGroups) count += InBand(group.colour, m);
        EXPECT_LE(count, 1) << "hue " << hue << " lightness " << light;
      }
}

TEST(ImageScales, EveryImageHasDoubleAndQuadrupleVariantsAtExactSizes) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kResources / "Images")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".png" || name.find('@') != std::string::npos) continue;
    Surface base(IMG_Load(entry.path().c_str()));
    ASSERT_TRUE(base) << entry.path();
    for (int scale : {2, 4}) {
      auto variant = entry.path();
      variant.replace_filename(entry.path().stem().string() + "@" + std::to_string(scale) + "x.png");
      Surface big(IMG_Load(variant.c_str()));
      ASSERT_TRUE(big) << variant << " is missing";
      EXPECT_EQ(big->w, base->w * scale) << variant;
      EXPECT_EQ(big->h, base->h * scale) << variant;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no images were built";
  IMG_Quit();
}

}  // namespace
