// Words a parent or child must read stand out from whatever lies behind them on the screen: every
// text and every word picture on every menu, measured on the drawn screen. Each is drawn once with
// and once without the words; the pixels that change are the words' ink, and each is compared with
// the same pixel without them. A text's figure is the contrast its strongest half of ink reaches
// (the letters' cores, not their soft edges), by the WCAG relative-luminance formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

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
    tap(scenario, "numChosen");
    measureScreen(scenario, "choose range", figures);
    tap(scenario, "upToThree");
    measureScreen(scenario, "choose mode", figures);
    std::string error;
    EXPECT_TRUE(scenario.tap("showMeChosen", error)) << error;
    scenario.waitMs(1500);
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

}  // namespace
