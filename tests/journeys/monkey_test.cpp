// The monkey: a seeded, repeatable stream of random touches, drags, keys and pauses, hours of
// virtual time per edition, with the app's health checked after every event. A failure prints its
// seed; FLINDLE_MONKEY_SEED replays one (with FLINDLE_MONKEY_MINUTES for a shorter or longer run,
// FLINDLE_MONKEY_TRACE for a longer list of the events before a failure).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "app/game/particles.h"
#include "app/parents/parental_gate.h"
#include "tests/app/parents_support.h"
#include "tests/journeys/journey_support.h"

namespace {

using testing_support::appSetup;
using testing_support::TempDir;

const std::set<std::string> kKnownStates = {"title", "select",      "match",        "range",    "mode",
                                            "game",  "parentsMenu", "parentalGate", "RateMenu", "PromoMenu"};

// Ten seconds without new input is the longest a child may wait for a screen to open again.
constexpr double kInputOpensWithinMs = 10000;
// Relaunching on the same documents every half hour brings the launch-count screens in.
constexpr double kRelaunchEveryMs = 20 * 60 * 1000;

// What stays alive may rise with a busy screen but never grows with time; these ceilings are
// well above the busiest screen seen (a balloon party over a full board with star bursts).
struct Ceilings {
  size_t timers = 64, tweens = 200, frameListeners = 16, events = 16, objects = 800, particles = 300;
};

struct Peaks {
  size_t timers = 0, tweens = 0, frameListeners = 0, events = 0, objects = 0, particles = 0;
};

std::string envOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

class Monkey {
 public:
  Monkey(std::string edition, std::uint64_t seed) : edition_(std::move(edition)), seed_(seed), rng_(seed) { launch(); }

  // Runs events until `virtualMs` have passed; returns an empty text, or what went wrong.
  std::string run(double virtualMs) {
    const double start = elapsedMs();
    while (elapsedMs() - start < virtualMs) {
      if (elapsedMs() - launchedAtMs_ >= kRelaunchEveryMs) launch();
      if (std::string fault = event(); !fault.empty()) return fault;
      if (std::string fault = check(); !fault.empty()) return fault;
      ++events_;
    }
    return {};
  }

  std::string report(const std::string& fault) const {
    std::ostringstream out;
    out << fault << "\n  edition " << edition_ << ", seed " << seed_ << " (replay: FLINDLE_MONKEY_SEED=" << seed_
        << " FLINDLE_MONKEY_EDITION='" << edition_ << "'), event " << events_ << ", launch " << launches_
        << ", virtual ms " << static_cast<long long>(elapsedMs()) << ", state " << app().currentState() << " (previous "
        << app().director.previousName() << ", next scene "
        << flindle::destinationName(app().parentalGate().destination()) << "), pending timers "
        << scenario_->engine().timers().pendingCount() << ", running tweens "
        << scenario_->engine().tweens().runningCount() << "\n  touchable now:";
    for (const auto& object : scenario_->dump()["objects"]) {
      const std::string name = object["name"].get<std::string>();
      if (scenario_->findTouchable(name)) out << " " << name;
    }
    out << "\n  last events:";
    for (const std::string& line : recent_) out << "\n    " << line;
    return out.str();
  }

  long events() const { return events_; }
  double elapsedMs() const { return doneMs_ + (scenario_ ? scenario_->engine().nowMs() : 0); }
  const Peaks& peaks() const { return peaks_; }
  std::set<std::string> statesSeen() const { return statesSeen_; }

 private:
  flindle::App& app() const { return scenario_->app(); }

  void launch() {
    if (scenario_) doneMs_ += scenario_->engine().nowMs();
    scenario_.reset();
    scenario_ = std::make_unique<flindle::Scenario>(appSetup(documents_.path(), edition_));
    launchedAtMs_ = elapsedMs();
    ++launches_;
    note("launch " + std::to_string(launches_));
  }

  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void note(const std::string& line) {
    recent_.push_back(std::to_string(static_cast<long long>(elapsedMs())) + " [" + app().currentState() +
                      (app().director.inputOpen() ? ", open] " : "] ") + line);
    if (recent_.size() > traceLines_) recent_.pop_front();
  }

  bool inputOpen() const { return app().director.inputOpen() || journeys::partyRunning(app()); }

  // Waits, in frames, without input; false if input stays closed for longer than the limit.
  bool waitForOpenInput() {
    const double from = scenario_->engine().nowMs();
    while (!inputOpen()) {
      if (scenario_->engine().nowMs() - from > kInputOpensWithinMs) return false;
      scenario_->frames(1);
      answerAlerts();
    }
    return true;
  }

  void answerAlerts() {
    if (!scenario_->engine().alerts().isShowing()) return;
    const int buttons = scenario_->alerts().empty() ? 1 : static_cast<int>(scenario_->alerts().back().buttons.size());
    const int pick = uniform(0, std::max(0, buttons - 1));
    std::string error;
    scenario_->answerAlert(pick, error);
    note("alert answered " + std::to_string(pick));
  }

  void pause(int lowMs, int highMs) {
    const int ms = uniform(lowMs, highMs);
    for (int waited = 0; waited < ms; waited += 50) {
      scenario_->waitMs(50);
      answerAlerts();
    }
  }

  engine::Point randomPoint() {
    const flindle::ScreenGeometry& g = app().geometry;
    return {static_cast<float>(uniform(static_cast<int>(g.screenOriginX), static_cast<int>(g.screenEdgeX))),
            static_cast<float>(uniform(static_cast<int>(g.screenOriginY), static_cast<int>(g.screenEdgeY)))};
  }

  void touchAt(engine::Point at) {
    scenario_->touch(at.x, at.y, engine::TouchPhase::Began);
    scenario_->frames(uniform(0, 6));
    scenario_->touch(at.x, at.y, engine::TouchPhase::Ended);
  }

  // On a board, a card in play, most often the partner of the one waiting, so that boards get
  // finished and the parties come.
  bool tapCard() {
    flindle::BoardState& board = app().game().boardState();
    std::vector<int> inPlay;
    for (const flindle::CardRecord& card : board.cards)
      if (!card.removing && card.view && card.view->alpha > 0) inPlay.push_back(card.id);
    if (inPlay.empty()) return false;
    int id = inPlay[static_cast<size_t>(uniform(0, static_cast<int>(inPlay.size()) - 1))];
    if (!board.chosen.empty() && chance(0.8)) id = journeys::partnerOf(board, board.chosen.back());
    if (!id || !board.card(id)->view) return false;
    note("card " + std::to_string(id));
    touchAt(board.card(id)->view->contentCenter());
    return true;
  }

  // The gate's words read off the screen and typed, as a parent would.
  bool passGate() {
    const std::vector<int> digits = parents_testing::digitsOnScreen(*scenario_);
    if (digits.size() != 3) return false;
    note("gate words typed");
    for (int digit : digits) {
      std::string error;
      scenario_->tap(std::to_string(digit), error);
      scenario_->frames(2);
    }
    return true;
  }

  // Half of the touches go to a named object on screen, so that deep screens are reached.
  void tapSomething() {
    if (app().currentState() == "game" && chance(0.5) && tapCard()) return;
    if (app().currentState() == "parentalGate" && chance(0.3) && passGate()) return;
    for (const flindle::Balloon& balloon : app().game().reward().balloons().balloons())
      if (!balloon.popped && balloon.image->y > 0 && balloon.image->y < 384 && chance(0.3)) {
        note("balloon " + std::to_string(balloon.id));
        touchAt(balloon.image->contentCenter());
        return;
      }
    if (chance(0.5)) {
      const engine::Json dump = scenario_->dump();
      std::vector<std::string> names;
      for (const auto& object : dump["objects"]) {
        std::string name = object["name"].get<std::string>();
        if (scenario_->findTouchable(name)) names.push_back(std::move(name));
      }
      if (!names.empty()) {
        const std::string& name = names[static_cast<size_t>(uniform(0, static_cast<int>(names.size()) - 1))];
        std::string error;
        scenario_->tap(name, error);
        note("tap " + name);
        return;
      }
    }
    engine::Point at = randomPoint();
    note("touch " + std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    touchAt(at);
  }

  void drag() {
    engine::Point from = randomPoint(), to = randomPoint();
    const int steps = uniform(2, 12);
    note("drag " + std::to_string(static_cast<int>(from.x)) + "," + std::to_string(static_cast<int>(from.y)) + " to " +
         std::to_string(static_cast<int>(to.x)) + "," + std::to_string(static_cast<int>(to.y)));
    scenario_->touch(from.x, from.y, engine::TouchPhase::Began);
    for (int i = 1; i <= steps; ++i) {
      scenario_->frames(1);
      const float t = static_cast<float>(i) / steps;
      scenario_->touch(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, engine::TouchPhase::Moved);
    }
    scenario_->touch(to.x, to.y, chance(0.1) ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended);
  }

  // Keys by name (controllers, keyboards) and by native code (TV remotes), in every edition.
  void pressKey() {
    static const char* const kNames[] = {"up",      "down", "left", "right", "buttonA", "buttonB", "buttonX",
                                         "buttonY", "back", "menu", "enter", "space",   "escape",  "a"};
    static const int kCodes[] = {19, 20, 21, 22, 23, 4, 66, 82, 85, 96, 97, 100, 111, 0};
    std::string name;
    int code = 0;
    if (chance(0.5))
      name = kNames[uniform(0, std::size(kNames) - 1)];
    else
      code = kCodes[uniform(0, std::size(kCodes) - 1)];
    note("key " + (name.empty() ? "code:" + std::to_string(code) : name));
    scenario_->key(name, code, "down");
    if (chance(0.9)) {
      scenario_->frames(uniform(0, 8));
      scenario_->key(name, code, "up");
    }
  }

  std::string event() {
    // Most of the time the monkey waits for the screen to open, as a child would; otherwise it
    // acts at once, into the screen's moves.
    if (chance(0.7) && !waitForOpenInput()) return "input stayed closed for more than ten seconds without new input";
    const int roll = uniform(0, 99);
    if (roll < 50)
      tapSomething();
    else if (roll < 62)
      drag();
    else if (roll < 92)
      pressKey();
    else {
      note("idle");
      pause(1000, 12000);
    }
    answerAlerts();
    pause(30, 700);
    return {};
  }

  std::string check() {
    flindle::App& a = app();
    const std::string& state = a.currentState();
    statesSeen_.insert(state);
    if (!kKnownStates.count(state)) return "unknown screen state \"" + state + "\"";
    const flindle::BoardState& board = a.game().boardState();
    if (board.correctNum > board.totalPairs)
      return "correctNum " + std::to_string(board.correctNum) + " exceeds totalPairs " +
             std::to_string(board.totalPairs);
    if (journeys::partyRunning(a)) sawParty_ = true;
    std::map<int, int> inPlay;
    for (const flindle::CardRecord& card : board.cards)
      if (!card.removing && card.view && card.view->alpha > 0) ++inPlay[card.pair];
    for (const auto& [pair, count] : inPlay)
      if (count != 2) return "pair " + std::to_string(pair) + " has " + std::to_string(count) + " visible cards";
    engine::Engine& engine = scenario_->engine();
    const Peaks now{engine.timers().pendingCount(), engine.tweens().runningCount(), engine.frameListeners().count(),
                    engine.events().count(),        engine.display().objectCount(), a.game().particles().liveCount()};
    peaks_ = {std::max(peaks_.timers, now.timers),
              std::max(peaks_.tweens, now.tweens),
              std::max(peaks_.frameListeners, now.frameListeners),
              std::max(peaks_.events, now.events),
              std::max(peaks_.objects, now.objects),
              std::max(peaks_.particles, now.particles)};
    const Ceilings limit;
    std::ostringstream over;
    if (now.timers > limit.timers) over << " timers " << now.timers;
    if (now.tweens > limit.tweens) over << " tweens " << now.tweens;
    if (now.frameListeners > limit.frameListeners) over << " frame listeners " << now.frameListeners;
    if (now.events > limit.events) over << " event listeners " << now.events;
    if (now.objects > limit.objects) over << " display objects " << now.objects;
    if (now.particles > limit.particles) over << " particles " << now.particles;
    if (!over.str().empty()) return "live objects grew past their ceilings:" + over.str();
    return {};
  }

  TempDir documents_;
  std::string edition_;
  std::uint64_t seed_;
  std::mt19937_64 rng_;
  std::unique_ptr<flindle::Scenario> scenario_;
  double doneMs_ = 0, launchedAtMs_ = 0;
  long events_ = 0;
  int launches_ = 0;
  std::deque<std::string> recent_;
  // FLINDLE_MONKEY_TRACE sets how many of the last events a failure lists.
  size_t traceLines_ = std::stoul(envOr("FLINDLE_MONKEY_TRACE", "24"));
  Peaks peaks_;
  std::set<std::string> statesSeen_;
  bool sawParty_ = false;

 public:
  bool sawParty() const { return sawParty_; }
};

// Three seeds per edition, each for two hours of virtual time.
class MonkeyTest : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(MonkeyTest, TwoHoursOfRandomTouchesDragsAndKeysKeepTheAppHealthy) {
  const auto& [param, round] = GetParam();
  const std::string edition = envOr("FLINDLE_MONKEY_EDITION", param);
  const bool replay = std::getenv("FLINDLE_MONKEY_SEED");
  if (edition != param || (replay && round > 0)) GTEST_SKIP() << "replaying one seed of " << edition;
  const auto index =
      std::find(journeys::kEditions.begin(), journeys::kEditions.end(), edition) - journeys::kEditions.begin();
  const std::uint64_t seed = std::stoull(envOr("FLINDLE_MONKEY_SEED", std::to_string(1001 + 1000 * round + index)));
  const double minutes = std::stod(envOr("FLINDLE_MONKEY_MINUTES", "120"));
  Monkey monkey(edition, seed);
  const std::string fault = monkey.run(minutes * 60 * 1000);
  ASSERT_TRUE(fault.empty()) << monkey.report(fault);
  const Peaks& p = monkey.peaks();
  std::ostringstream seen;
  for (const std::string& state : monkey.statesSeen()) seen << " " << state;
  std::cout << "[ monkey   ] " << edition << " seed " << seed << ": " << monkey.events() << " events, states"
            << seen.str() << "; peaks: timers " << p.timers << ", tweens " << p.tweens << ", frame listeners "
            << p.frameListeners << ", event listeners " << p.events << ", objects " << p.objects << ", particles "
            << p.particles << (monkey.sawParty() ? ", a balloon party" : "") << "\n";
  EXPECT_TRUE(monkey.statesSeen().count("game")) << "the monkey reached a board";
}

INSTANTIATE_TEST_SUITE_P(Editions, MonkeyTest,
                         ::testing::Combine(::testing::ValuesIn(journeys::kEditions), ::testing::Range(0, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
                           return journeys::testName(std::get<0>(info.param)) + "_seed" +
                                  std::to_string(std::get<1>(info.param) + 1);
                         });

}  // namespace

namespace {

// Seeds found outside CI whose streams once locked the app up on the fifth launch, the one that
// shows the rating offer: a touch on the closing offer's window opened the gate with the rating
// link as its destination under the title, and from there no screen opened input again.
TEST(MonkeyFoundTest, RatingLaunchStreamsThatLockedInputUp) {
  const std::pair<const char*, std::uint64_t> found[] = {{"Samsung", 5008}, {"Samsung", 5014}, {"Amazon", 5018}};
  for (const auto& [edition, seed] : found) {
    SCOPED_TRACE(std::string(edition) + " " + std::to_string(seed));
    Monkey monkey(edition, seed);
    const std::string fault = monkey.run(120 * 60 * 1000);
    EXPECT_TRUE(fault.empty()) << monkey.report(fault);
  }
}

}  // namespace
