/*
 * Shows a two-button alert over the running game and checks how it is answered: by touch, by keys,
 * by a back key and by a script. Each test hands show() a vector that the alert's callback appends
 * to, so one comparison proves both which answer came and that it came once. Answers count buttons
 * from 1, and 0 means dismissed without a choice. The drawing is checked through the display's
 * overlay, where the last child is taken to be the alert's group.
 */
#include <gtest/gtest.h>

#include "engine/input/event.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

class AlertsTest : public EngineFixture {
 protected:
  // The callback holds a reference to answers, so the vector must outlive the alert.
  void show(std::vector<int>& answers) {
    engine().alerts().show(
        {"", "Would you mind rating\nFlindle?", {"No, thanks", "Sure, I'll rate"}, [&answers](int index) {
           answers.push_back(index);
         }});
  }
  bool touchAt(engine::Point p, engine::TouchPhase phase) {
    engine::TouchEvent event;
    event.phase = phase;
    event.x = p.x;
    event.y = p.y;
    return engine().touch(event);
  }
  // Centres of the alert's button rectangles, in order.
  std::vector<engine::Point> buttonCenters() {
    std::vector<engine::Point> centers;
    // Needs an alert on screen: the last overlay child is cast to a group without a check.
    const auto& view = display().overlay().children().back();
    for (const auto& child : static_cast<const engine::Group&>(*view).children())
      if (child->kind() == engine::ObjectKind::Rect && child->hasTouchListener() && child->width() < 200)
        centers.push_back(child->contentCenter());
    return centers;
  }
};

TEST_F(AlertsTest, ATouchOnAButtonAnswersWithItsIndexAndNothingBeneathReacts) {
  int gameTouches = 0;
  auto beneath = display().newRect(nullptr, 256, 192, 512, 384);
  // The comparison is true on every call, so the listener counts a touch and reports it as handled
  // in one expression.
  beneath->setTouchListener([&](const engine::TouchEvent&) { return ++gameTouches > 0; });
  std::vector<int> answers;
  show(answers);
  auto centers = buttonCenters();
  ASSERT_EQ(centers.size(), 2u);
  EXPECT_TRUE(touchAt({10, 10}, engine::TouchPhase::Began));
  EXPECT_EQ(gameTouches, 0);
  touchAt(centers[1], engine::TouchPhase::Began);
  // centers counts from 0 and answers from 1, so touching centers[1] must give 2.
  touchAt(centers[1], engine::TouchPhase::Ended);
  EXPECT_EQ(answers, (std::vector<int>{2}));
  EXPECT_FALSE(engine().alerts().isShowing());
  EXPECT_EQ(display().overlay().numChildren(), 0u);
  // Shows that the listener beneath can be reached at all; without this the zero count above would
  // prove little.
  touchAt({256, 192}, engine::TouchPhase::Began);
  EXPECT_EQ(gameTouches, 1) << "the game takes touches again";
}

TEST_F(AlertsTest, KeysMoveBetweenButtonsAndChooseAndTheGameKeepsRunning) {
  std::vector<int> answers;
  int keysToGame = 0;
  engine().input().addKeyListener([&](const engine::KeyEvent&) { return ++keysToGame > 0; }, testOwner());
  int timerRuns = 0;
  engine().timers().after(
      50, [&] { ++timerRuns; }, testOwner());
  show(answers);
  frames(5);
  EXPECT_EQ(timerRuns, 1) << "an alert does not stop the event loop";
  engine().key({"right", 22, "down"});
  engine().key({"right", 22, "up"});
  engine().key({"enter", 66, "down"});
  EXPECT_EQ(answers, (std::vector<int>{2}));
  // Covers the enter press too: the key that closes the alert must not also reach the game.
  EXPECT_EQ(keysToGame, 0);
}

// The remote's ring around a button: none until a key has moved the highlight, then around the
// highlighted button only, a little larger than it.
TEST_F(AlertsTest, KeysRingTheHighlightedButtonOnceTheyHaveMovedIt) {
  std::vector<int> answers;
  show(answers);
  // Gives the ringed button's number from 1, 0 when no ring is visible, and -1 when a ring
  // surrounds no button's centre.
  auto ringedButton = [&]() -> int {
    const auto& view = static_cast<const engine::Group&>(*display().overlay().children().back());
    const auto centers = buttonCenters();
    for (const auto& child : view.children()) {
      // The ring is told apart by being a visible rectangle without a touch listener.
      if (child->kind() != engine::ObjectKind::Rect || child->hasTouchListener() || !child->isVisible) continue;
      const engine::Bounds ring = child->contentBounds();
      if (ring.xMax - ring.xMin > 200) continue;  // the panel
      // The centre must lie strictly inside the ring: one around the second centre matches at i =
      // 1 and gives 2.
      for (size_t i = 0; i < centers.size(); ++i)
        if (ring.xMin < centers[i].x && centers[i].x < ring.xMax && ring.yMin < centers[i].y && centers[i].y < ring.yMax)
          return static_cast<int>(i) + 1;
      return -1;
    }
    return 0;
  };
  EXPECT_EQ(ringedButton(), 0) << "no ring before a key";
  engine().key({"right", 22, "down"});
  EXPECT_EQ(ringedButton(), 2);
  engine().key({"right", 22, "down"});
  EXPECT_EQ(ringedButton(), 2) << "the last button keeps it";
  engine().key({"left", 21, "down"});
  EXPECT_EQ(ringedButton(), 1);
  engine().key({"enter", 66, "down"});
  EXPECT_EQ(answers, (std::vector<int>{1}));
}

TEST_F(AlertsTest, EveryBackKeyDismissesWithoutAChoice) {
  // Escape and Backspace arrive as "back", a controller's B as "buttonB".
  for (const engine::KeyEvent& back : {engine::KeyEvent{"back", 27, "down"}, engine::KeyEvent{"back", 8, "down"},
                                       engine::KeyEvent{"back", 4, "down"}, engine::KeyEvent{"buttonB", 97, "down"}}) {
    // A fresh vector for each key, so every pass must yield exactly one 0.
    std::vector<int> answers;
    show(answers);
    EXPECT_TRUE(engine().key(back));
    // Three of the keys share the name "back", so the native code tells which one failed.
    EXPECT_EQ(answers, (std::vector<int>{0})) << back.nativeKeyCode;
    EXPECT_FALSE(engine().alerts().isShowing());
  }
}

TEST_F(AlertsTest, AScriptCanAnswerAndOutOfRangeAnswersAreRefused) {
  std::vector<int> answers;
  show(answers);
  // With two buttons, 3 is just past the last; a refused answer must leave the alert up and the
  // callback uncalled.
  EXPECT_FALSE(engine().alerts().answer(3));
  EXPECT_TRUE(engine().alerts().isShowing());
  EXPECT_TRUE(engine().alerts().answer(1));
  // The alert is already closed, so a repeated answer is refused and the vector keeps its single
  // entry.
  EXPECT_FALSE(engine().alerts().answer(1));
  EXPECT_EQ(answers, (std::vector<int>{1}));
}

}  // namespace

// A turned screen while an alert is up: its backdrop still covers the whole new screen, the
// highlighted button stays, and the game hears of the new shape once.
TEST_F(AlertsTest, ARefittedScreenKeepsTheAlertCoveringItAndTellsTheGameOnce) {
  int resizes = 0;
  engine().events().add(
      "resize", [&](const engine::Event&) { return ++resizes > 0; }, testOwner());
  std::vector<int> answers;
  show(answers);
  engine().key({"right", 22, "down"});
  // Relies on the fixture starting at 1024 by 768. This call must send no resize, which is why two
  // later changes of shape give a count of 2.
  EXPECT_FALSE(engine().refit(1024, 768)) << "the same screen again is no change";
  ASSERT_TRUE(engine().refit(1080, 1920));
  EXPECT_TRUE(engine().refit(2400, 1080));
  EXPECT_EQ(resizes, 2);
  const engine::ContentArea& area = engine().area();
  const auto& view = static_cast<const engine::Group&>(*display().overlay().children().back());
  // Relies on the backdrop being the first child of the alert's group.
  const engine::Bounds backdrop = view.children().front()->contentBounds();
  EXPECT_NEAR(backdrop.xMin, area.screenOriginX, 1e-3);
  EXPECT_NEAR(backdrop.xMax, area.screenEdgeX, 1e-3);
  EXPECT_NEAR(backdrop.yMax, area.screenEdgeY, 1e-3);
  EXPECT_EQ(display().overlay().numChildren(), 1u) << "the old alert's drawing is gone";
  // The highlight was moved before both refits, so an answer of 2 shows that it and the callback
  // outlived the redrawing.
  engine().key({"enter", 66, "down"});
  EXPECT_EQ(answers, (std::vector<int>{2}));
}
