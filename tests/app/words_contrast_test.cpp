// Words a parent or child must read stand out from whatever lies behind them on the screen: every
// text and every word picture on every menu, measured on the drawn screen. Each is drawn once with
// and once without the words; the pixels that change are the words' ink, and each is compared with
// the same pixel without them. A text's figure is the contrast its strongest half of ink reaches
// (the letters' cores, not their soft edges), by the WCAG relative-luminance formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "app/game/matching_game.h"
#include "app/root/app.h"
#include "tests/app/menu_support.h"
#include "tests/app/parents_support.h"
#include "tests/resources/picture_on_face.h"

namespace {

using flindle::Scenario;
using testing_support::TempDir;
using namespace picture_contrast;

constexpr double kLeast = 4.5;
constexpr double kLeastLarge = 3.0;  // display headings drawn as pictures, and texts this large
constexpr float kLargeTextSize = 24;

// Word pictures that stand on the screen's own backdrops, with nothing of their own behind the
// words, so what lies behind them is the screen.
bool isWordPicture(const std::string& file) {
  for (const char* name : {"orImage", "whatDoYouWant", "chooseAGame", "chooseARange", "chooseAMode"})
    if (file.find(std::string("/") + name) != std::string::npos) return true;
  return false;
}
bool isHeading(const std::string& file) { return file.find("/orImage") == std::string::npos; }

struct Shot {
  Picture picture;
  bool ok = false;
};

Shot shoot(Scenario& scenario, const TempDir& dir) {
  Shot shot;
  std::string error;
  const std::string path = dir.file("shot.png");
  if (!scenario.screenshot(path, error)) {
    ADD_FAILURE() << error;
    return shot;
  }
  shot.ok = load(path, shot.picture);
  return shot;
}

struct Figure {
  std::string what;
  double contrast = 0;
  double least = kLeast;
};

// The contrast the strongest half of the object's ink reaches against the screen without it.
double inkContrast(Scenario& scenario, engine::DisplayObject& object, const Shot& with, const TempDir& dir) {
  object.isVisible = false;
  const Shot without = shoot(scenario, dir);
  object.isVisible = true;
  if (!with.ok || !without.ok) return 0;
  const engine::ContentArea& area = scenario.engine().area();
  const engine::Bounds b = object.contentBounds();
  auto toScreen = [&](float x, float y) {
    return std::pair<int, int>{static_cast<int>(area.toScreenX(x)), static_cast<int>(area.toScreenY(y))};
  };
  auto [x0, y0] = toScreen(b.xMin, b.yMin);
  auto [x1, y1] = toScreen(b.xMax, b.yMax);
  std::vector<double> ink;
  for (int y = std::max(0, y0 - 2); y < std::min(with.picture.h, y1 + 2); ++y)
    for (int x = std::max(0, x0 - 2); x < std::min(with.picture.w, x1 + 2); ++x) {
      const Rgba &a = with.picture.at(x, y), &u = without.picture.at(x, y);
      if (std::abs(a.r - u.r) + std::abs(a.g - u.g) + std::abs(a.b - u.b) < 0.04f) continue;
      ink.push_back(contrast(luminance(a), luminance(u)));
    }
  if (ink.empty()) return 0;
  std::sort(ink.begin(), ink.end());
  return ink[ink.size() / 2];
}

void collect(engine::Group& group, std::vector<engine::DisplayObject*>& out) {
  for (const auto& child : group.children()) {
    if (!child->isVisible || child->alphaInTree() < 0.99f) continue;
    if (child->kind() == engine::ObjectKind::Group) collect(static_cast<engine::Group&>(*child), out);
    if (child->kind() == engine::ObjectKind::Text && !static_cast<engine::Text&>(*child).text().empty())
      out.push_back(child.get());
    if (child->kind() == engine::ObjectKind::Image && isWordPicture(static_cast<engine::Image&>(*child).filePath()))
      out.push_back(child.get());
  }
}

// Every text and word picture fully shown on the screen now.
void measureScreen(Scenario& scenario, const std::string& where, std::vector<Figure>& figures) {
  TempDir dir;
  std::vector<engine::DisplayObject*> objects;
  engine::Display& display = scenario.engine().display();
  collect(*display.rootRef(), objects);
  collect(*display.overlayRef(), objects);
  const Shot with = shoot(scenario, dir);
  for (engine::DisplayObject* object : objects) {
    Figure figure;
    if (object->kind() == engine::ObjectKind::Text) {
      const auto& text = static_cast<engine::Text&>(*object);
      figure.what = where + " \"" + text.text().substr(0, 40) + "\"";
      if (text.fontSize() >= kLargeTextSize) figure.least = kLeastLarge;
    } else {
      const std::string& file = static_cast<engine::Image&>(*object).filePath();
      figure.what = where + " " + file.substr(file.rfind('/') + 1);
      if (isHeading(file)) figure.least = kLeastLarge;
    }
    figure.contrast = inkContrast(scenario, *object, with, dir);
    figures.push_back(figure);
  }
}

void tap(Scenario& scenario, const std::string& name) { menu_testing::tapAndSettle(scenario, name); }

std::vector<Figure> everyMenuAt(int width, int height) {
  std::vector<Figure> figures;
  {
    TempDir documents;
    flindle::ScenarioSetup setup = parents_testing::parentsSetup(documents);
    setup.device = testing_support::deviceWithScreen(width, height);
    Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs);
    parents_testing::openGate(scenario);
    measureScreen(scenario, "gate", figures);
    const std::vector<int> digits = parents_testing::digitsOnScreen(scenario);
    parents_testing::typeDigits(scenario, digits);
    scenario.waitMs(parents_testing::kMenuReadyMs);
    measureScreen(scenario, "parents menu", figures);
  }
  {
    TempDir documents;
    flindle::ScenarioSetup setup = menu_testing::plainTitleSetup(documents);
    setup.device = testing_support::deviceWithScreen(width, height);
    Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs);
    tap(scenario, "play");
    measureScreen(scenario, "select", figures);
    tap(scenario, "colors");
    measureScreen(scenario, "choose game", figures);
    tap(scenario, "numGroupChosen");  // its instruction fills all three lines
    measureScreen(scenario, "choose range", figures);
    tap(scenario, "upToThree");
    measureScreen(scenario, "choose mode", figures);
    std::string error;
    EXPECT_TRUE(scenario.tap("showMeChosen", error)) << error;
    // The instruction's lines fade in one after another; measure them once all are fully shown.
    const flindle::TextLines& lines = scenario.app().game().textLines();
    auto shown = [](const engine::TextRef& line) { return line->isVisible && line->alpha >= 1; };
    for (int step = 0; step < 100 && !(shown(lines.topLine) && shown(lines.middleLine) && shown(lines.bottomLine));
         ++step)
      scenario.waitMs(50);
    EXPECT_TRUE(shown(lines.topLine) && shown(lines.middleLine) && shown(lines.bottomLine));
    measureScreen(scenario, "instruction", figures);
  }
  {
    TempDir documents;
    std::ofstream(documents.file("savedData.txt"))
        << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":4,)"
        << R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":true})";
    flindle::ScenarioSetup setup = testing_support::appSetup(documents.path(), "Google Play", width, height);
    Scenario scenario(setup);
    scenario.waitMs(menu_testing::kTitleReadyMs + 1200);
    EXPECT_EQ(scenario.app().currentState(), "RateMenu");
    measureScreen(scenario, "rating offer", figures);
  }
  {
    TempDir documents;  // a first launch brings the promotion offer
    Scenario scenario(testing_support::appSetup(documents.path(), "Google Play", width, height));
    scenario.waitMs(menu_testing::kTitleReadyMs + 1200);
    EXPECT_EQ(scenario.app().currentState(), "PromoMenu");
    measureScreen(scenario, "promotion offer", figures);
  }
  return figures;
}

TEST(WordsContrastTest, EveryTextOnEveryMenuReadsAgainstWhatLiesBehindIt) {
  for (auto [width, height] : {std::pair{2436, 1125}, std::pair{2048, 1536}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const std::vector<Figure> figures = everyMenuAt(width, height);
    ASSERT_FALSE(HasFatalFailure());
    std::ostringstream faint, all;
    all.precision(3);
    faint.precision(3);
    for (const Figure& figure : figures) {
      all << "\n  " << figure.contrast << ":1  " << figure.what;
      if (figure.contrast < figure.least) faint << "\n  " << figure.what << " " << figure.contrast << ":1";
    }
    std::cout << width << "x" << height << " words against what lies behind them:" << all.str() << "\n";
    EXPECT_GT(figures.size(), 20u);
    // The parents menu's row labels are text lines on both cards, so each is measured here.
    for (const char* label : {"Music", "Sound", "Promotion", "Hold to leave", "Calm motion"}) {
      const std::string what = std::string("parents menu \"") + label;
      EXPECT_TRUE(std::any_of(figures.begin(), figures.end(),
                              [&](const Figure& figure) { return figure.what.rfind(what, 0) == 0; }))
          << label << " is not measured";
    }
    EXPECT_TRUE(faint.str().empty()) << "words fainter than " << kLeast << ":1 (headings " << kLeastLarge
                                     << ":1):" << faint.str();
  }
}


// Words drawn inside a picture stand on the picture's own fill: the letters are the pixels of the
// words' colour inside the box that holds them, and what lies behind them is the rest of that box
// (less a rim of another colour round the letters and the soft edges next to either), row by row,
// since the faces shade from top to bottom. Measured on the shipped pictures, at the scales the phone
// and the tablet draw.
struct WordsInPicture {
  const char* where;
  const char* file;  // under Images/UI/
  const char* words;
  const char* colour;   // the letters' own colour
  const char* outline;  // a rim round the letters in another colour, "" for none
  float x0, y0, x1, y1;  // the box that holds the words, in fractions of the picture
};

// The pills' label lies right of their badge; the digits' badge is a white disc at the left.
constexpr float kChoiceLabel = 0.19f, kSelectLabel = 0.36f, kPlayLabel = 0.27f;
const WordsInPicture kWordsInPictures[] = {
    {"title", "playButtonColorLogo", "Play", "#0d361b", "#ffffff", kPlayLabel, 0.06f, 0.97f, 0.86f},
    {"title", "forParentsButton", "For Parents", "#1d005a", "#ffffff", 0.08f, 0.12f, 0.92f, 0.8f},
    {"title", "promoShapes", "Shapes", "#9a3000", "#ffffff", 0.47f, 0.27f, 0.95f, 0.75f},
    {"title", "promoShapes", "NEW", "#ffffff", "", 0.74f, 0.06f, 0.92f, 0.18f},
    {"title", "promoColours", "Colours", "#4a25a8", "#ffffff", 0.45f, 0.27f, 0.95f, 0.75f},
    {"title", "promoColours", "NEW", "#ffffff", "", 0.74f, 0.06f, 0.92f, 0.18f},
    {"select", "colorsButton", "Numbers", "#4a2100", "#ffffff", kSelectLabel, 0.06f, 0.97f, 0.86f},
    {"select", "colorsButton", "123", "#4a2100", "", 0.14f, 0.23f, 0.32f, 0.68f},
    {"select", "shapesButton", "Pictures", "#1d005a", "#ffffff", kSelectLabel, 0.06f, 0.97f, 0.86f},
    {"choose game", "numbersGameButton", "Numbers", "#560011", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose game", "numbersGameButton", "123", "#560011", "", 0.07f, 0.23f, 0.17f, 0.68f},
    {"choose game", "numbersAndGroupsGameButton", "Numbers & Groups", "#4a2100", "#ffffff", kChoiceLabel, 0.06f,
     0.97f, 0.86f},
    {"choose game", "numbersAndGroupsGameButton", "3", "#4a2100", "", 0.07f, 0.23f, 0.125f, 0.68f},
    {"choose game", "groupsGameButton", "Groups", "#0d361b", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose game", "picturesGameButton", "Pictures", "#1d005a", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose game", "colorsGameButton", "Colors", "#402d00", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose range", "upTo3", "Up to 3", "#0d361b", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose range", "upTo3", "3", "#0d361b", "", 0.07f, 0.23f, 0.17f, 0.68f},
    {"choose range", "upTo5", "Up to 5", "#4a2100", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose range", "upTo5", "5", "#4a2100", "", 0.07f, 0.23f, 0.17f, 0.68f},
    {"choose range", "upTo10", "Up to 10", "#560011", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose range", "upTo10", "10", "#560011", "", 0.07f, 0.23f, 0.17f, 0.68f},
    {"choose mode", "traditionalModeButton", "Traditional", "#1d005a", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"choose mode", "showMeModeButton", "Show me", "#402d00", "#ffffff", kChoiceLabel, 0.06f, 0.97f, 0.86f},
    {"parents menu", "onButton", "ON", "#ffffff", "", 0.06f, 0.15f, 0.5f, 0.8f},
    {"parents menu", "offButton", "OFF", "#ffffff", "", 0.5f, 0.15f, 0.94f, 0.8f},
    {"parents menu", "privacyPolicy", "Privacy policy", "#17729d", "", 0.16f, 0.13f, 0.95f, 0.79f},
    {"parents menu", "pleaseRateThisApp", "Please rate this app", "#17729d", "", 0.11f, 0.12f, 0.95f, 0.77f},
    {"promotion offer", "vidImage", "Shapes!", "#9a3000", "#ffffff", 0.18f, 0.05f, 0.82f, 0.28f},
};

Rgba fromHex(const std::string& hex) {
  auto channel = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f; };
  return {channel(1), channel(3), channel(5), 1};
}

float distance(const Rgba& a, const Rgba& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct LettersOnFill {
  double contrast = 0;  // the contrast half of the letters' pixels reach
  size_t letters = 0;
};

LettersOnFill lettersOnFill(const Picture& picture, const WordsInPicture& row) {
  constexpr float kSameColour = 0.1f;
  constexpr int kSoftEdge = 2;  // pixels next to the letters or their rim blend into them
  const Rgba colour = fromHex(row.colour);
  const bool rimmed = *row.outline != '\0';
  const Rgba outline = rimmed ? fromHex(row.outline) : Rgba{};
  const int x0 = static_cast<int>(row.x0 * picture.w), x1 = static_cast<int>(row.x1 * picture.w);
  const int y0 = static_cast<int>(row.y0 * picture.h), y1 = static_cast<int>(row.y1 * picture.h);
  const int w = x1 - x0, h = y1 - y0;
  enum Kind : char { Fill, Letter, Rim, Edge };
  std::vector<char> kind(static_cast<size_t>(w * h), Fill);
  auto at = [&](int x, int y) -> char& { return kind[static_cast<size_t>((y - y0) * w + (x - x0))]; };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgba& p = picture.at(x, y);
      if (p.a < 0.99f) at(x, y) = Edge;
      else if (distance(p, colour) <= kSameColour) at(x, y) = Letter;
      else if (rimmed && distance(p, outline) <= kSameColour) at(x, y) = Rim;
    }
  std::vector<std::vector<double>> fillByRow(static_cast<size_t>(h));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (at(x, y) != Fill) continue;
      bool nearWords = false;
      for (int dy = -kSoftEdge; dy <= kSoftEdge && !nearWords; ++dy)
        for (int dx = -kSoftEdge; dx <= kSoftEdge && !nearWords; ++dx) {
          const int nx = x + dx, ny = y + dy;
          nearWords = nx >= x0 && ny >= y0 && nx < x1 && ny < y1 && (at(nx, ny) == Letter || at(nx, ny) == Rim);
        }
      if (!nearWords) fillByRow[static_cast<size_t>(y - y0)].push_back(luminance(picture.at(x, y)));
    }
  auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  // Each row's fill; a row the letters fill edge to edge takes its nearest row's.
  std::vector<double> fill(static_cast<size_t>(h), -1);
  for (int r = 0; r < h; ++r)
    if (!fillByRow[static_cast<size_t>(r)].empty()) fill[static_cast<size_t>(r)] = median(fillByRow[static_cast<size_t>(r)]);
  LettersOnFill result;
  std::vector<double> letters;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (at(x, y) != Letter) continue;
      double behind = -1;
      for (int d = 0; d < h && behind < 0; ++d)
        for (int r : {y - y0 - d, y - y0 + d})
          if (r >= 0 && r < h && fill[static_cast<size_t>(r)] >= 0) behind = fill[static_cast<size_t>(r)];
      if (behind >= 0) letters.push_back(contrast(luminance(picture.at(x, y)), behind));
    }
  result.letters = letters.size();
  if (!letters.empty()) result.contrast = median(letters);
  return result;
}

TEST(WordsContrastTest, EveryWordInsideAPictureReadsAgainstThePicturesOwnFill) {
  const std::filesystem::path ui = std::filesystem::path(FLINDLE_RESOURCE_DIR) / "Images" / "UI";
  for (const char* scale : {"@2x", "@4x"}) {
    std::ostringstream all, faint;
    all.precision(3);
    faint.precision(3);
    for (const WordsInPicture& row : kWordsInPictures) {
      const std::string file = std::string(row.file) + scale + ".png";
      SCOPED_TRACE(file + " \"" + row.words + "\"");
      Picture picture;
      ASSERT_TRUE(load(ui / file, picture));
      const LettersOnFill figure = lettersOnFill(picture, row);
      EXPECT_GT(figure.letters, 20u) << "no letters of " << row.colour << " where the words lie";
      all << "\n  " << figure.contrast << ":1  " << row.where << " " << file << " \"" << row.words << "\"";
      if (figure.contrast < kLeast) faint << "\n  " << file << " \"" << row.words << "\" " << figure.contrast << ":1";
    }
    std::cout << scale << " words inside pictures against the pictures' own fill:" << all.str() << "\n";
    EXPECT_TRUE(faint.str().empty()) << "words fainter than " << kLeast << ":1:" << faint.str();
  }
}

}  // namespace
