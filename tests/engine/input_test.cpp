/*
 * Sends touches, keys and named events into the engine and compares what the listeners logged with
 * the expected order. Touch tests stack squares on one point, a later one above an earlier one,
 * and a listener's answer decides whether the touch goes on to the object below. Keys pass through
 * the mappers before the listeners hear them. Key callbacks are tied to an engine::Lifetime, so
 * some tests drop an owner midway to see its callback fall silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/event.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::TouchEvent;
using engine::TouchPhase;
using testing_support::EngineFixture;

class InputTest : public EngineFixture {
 protected:
  // A 100x100 square at the content centre that records touches and answers `handles`.
  std::shared_ptr<engine::Rect> square(const std::string& name, bool handles, std::vector<std::string>& log) {
    // The square reaches 50 units from its centre, so x 206 to 306 and y 142 to 242; touches at
    // (10, 10) and (0, 0) miss it.
    auto rect = display().newRect(nullptr, 256, 192, 100, 100);
    rect->name = name;
    // The name and answer are copied but the log is held by reference, so the log must outlive the
    // last touch sent to the square.
    rect->setTouchListener([name, handles, &log](const TouchEvent& event) {
      log.push_back(name + ":" + engine::touchPhaseName(event.phase));
      return handles;
    });
    return rect;
  }
  bool touch(float x, float y, TouchPhase phase = TouchPhase::Began) {
    TouchEvent event;
    event.phase = phase;
    event.x = x;
    event.y = y;
    return engine().touch(event);
  }
};

TEST_F(InputTest, TheTopmostObjectGetsTheTouchAndUnhandledTouchesFallThrough) {
  std::vector<std::string> log;
  auto bottom = square("bottom", true, log);
  auto top = square("top", false, log);
  // top answers false, so the same touch goes on to bottom, whose true becomes the result.
  EXPECT_TRUE(touch(256, 192));
  EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began"}));

  log.clear();
  EXPECT_FALSE(touch(10, 10)) << "nothing under the point";
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, HiddenAndTransparentObjectsTakeNoTouchesUnlessHitTestable) {
  std::vector<std::string> log;
  auto bottom = square("bottom", true, log);
  auto hidden = square("hidden", true, log);
  auto clear = square("clear", true, log);
  hidden->isVisible = false;
  clear->alpha = 0;
  touch(256, 192);
  EXPECT_EQ(log, (std::vector<std::string>{"bottom:began"}));

  log.clear();
  clear->isHitTestable = true;
  touch(256, 192);
  EXPECT_EQ(log, (std::vector<std::string>{"clear:began"}));

  log.clear();
  // Being hit-testable does not outweigh a hidden parent: clear itself is still visible and
  // flagged, yet the touch passes to bottom.
  auto parent = display().newGroup();
  parent->insert(clear);
  parent->isVisible = false;  // hidden through its group
  touch(256, 192);
  EXPECT_EQ(log, (std::vector<std::string>{"bottom:began"}));
}

TEST_F(InputTest, HitsFollowRotationAndScale) {
  std::vector<std::string> log;
  auto bar = square("bar", true, log);
  bar->setWidth(200);
  bar->setHeight(20);
  // The bar reaches 100 units sideways and 10 up or down, so an offset of 90 hits along x and
  // misses along y; turned by 90 degrees, the two swap.
  EXPECT_TRUE(touch(256 + 90, 192));
  EXPECT_FALSE(touch(256, 192 + 90));
  bar->rotation = 90;
  EXPECT_FALSE(touch(256 + 90, 192));
  EXPECT_TRUE(touch(256, 192 + 90));
}

TEST_F(InputTest, AListenerThatRemovesObjectsDoesNotBreakDelivery) {
  std::vector<std::string> log;
  auto bottom = square("bottom", true, log);
  auto top = display().newRect(nullptr, 256, 192, 100, 100);
  // The listener removes its own object and the one next in line, then declines, so delivery must
  // notice that bottom has gone since the touch was sent.
  top->setTouchListener([&](const TouchEvent&) {
    top->removeSelf();
    bottom->removeSelf();
    return false;
  });
  EXPECT_FALSE(touch(256, 192));
  EXPECT_TRUE(log.empty()) << "a removed object gets nothing more";
}

TEST_F(InputTest, FocusSendsTheRestOfATouchToOneObjectUntilItEnds) {
  std::vector<std::string> log;
  auto rect = square("knob", true, log);
  touch(256, 192);
  // Focus is set after began, so moved and ended reach the square although (0, 0) lies outside it.
  // Ended releases the focus, and the next began finds nothing there.
  engine().input().setFocus(rect);
  touch(0, 0, TouchPhase::Moved);
  touch(0, 0, TouchPhase::Ended);
  touch(0, 0, TouchPhase::Began);  // focus released
  EXPECT_EQ(log, (std::vector<std::string>{"knob:began", "knob:moved", "knob:ended"}));
}

TEST_F(InputTest, KeyMappersRenameInTheirOrderBeforeEveryListenerEvenOnesAddedEarlier) {
  std::vector<std::string> heard;
  engine::Lifetime listening;
  engine().input().addKeyListener(
      [&](const engine::KeyEvent& key) {
        heard.push_back(key.keyName + "/" + key.phase);
        return false;
      },
      listening);
  // The second mapper sees what the first made of the key.
  engine().input().addKeyMapper(
      [](engine::KeyEvent& key) {
        if (key.keyName == "a") key.keyName = "buttonA";
      },
      listening);
  auto owner = std::make_unique<engine::Lifetime>();
  engine().input().addKeyMapper(
      [](engine::KeyEvent& key) {
        // This matches a name that the first mapper produces; run in the other order, the phase of
        // "a" would stay "down".
        if (key.keyName == "buttonA") key.phase = key.phase == "down" ? "began" : "ended";
      },
      *owner);
  engine::KeyEvent sent{"a", 29, "down"};
  engine().key(sent);
  EXPECT_EQ(sent.keyName, "a") << "the caller's event is left as it was";
  // Ends the second mapper alone: "a" is still renamed, but its phase now stays "up".
  owner.reset();
  engine().key({"a", 29, "up"});
  engine().key({"b", 30, "down"});
  EXPECT_EQ(heard, (std::vector<std::string>{"buttonA/began", "buttonA/up", "b/down"}));
}

TEST_F(InputTest, EveryKeyListenerHearsAKeyAndNamedEventsReachTheirListeners) {
  std::vector<std::string> heard;
  engine().input().addKeyListener(
      [&](const engine::KeyEvent& key) {
        heard.push_back("first:" + key.keyName);
        return false;
      },
      testOwner());
  auto owner = std::make_unique<engine::Lifetime>();
  engine().input().addKeyListener(
      [&](const engine::KeyEvent& key) {
        heard.push_back("second:" + key.keyName);
        return true;
      },
      *owner);
  EXPECT_TRUE(engine().key({"left", 21, "down"}));
  owner.reset();
  EXPECT_FALSE(engine().key({"right", 22, "down"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"first:left", "second:left", "first:right"}));

  int calls = 0;
  engine::EventListenerId id = 0;
  // The callback needs its own id, which add returns after the callback is built, so id is
  // captured by reference.
  id = engine().events().add(
      "onFTVKey",
      [&](const engine::Event& event) {
        ++calls;
        // The callback goes on using its captures after this removal, so they have to stay alive
        // until it returns.
        engine().events().remove(id);  // removing itself while dispatching
        engine().events().add(
            "onFTVKey", [&](const engine::Event&) { return ++calls > 0; }, testOwner());
        return event.fields.value("keyName", "") == "select";
      },
      testOwner());
  engine::Event event{"onFTVKey", {{"keyName", "select"}}};
  EXPECT_TRUE(engine().events().dispatch(event));
  EXPECT_EQ(calls, 1) << "a listener added during a dispatch waits for the next";
  EXPECT_TRUE(engine().events().dispatch(event));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(engine().events().count("onFTVKey"), 1u);
  EXPECT_FALSE(engine().events().dispatch({"other", {}}));
}

}  // namespace
