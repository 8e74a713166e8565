/*
 * Drives a headless game through the boards and the balloon party that follows each fourth one,
 * then checks the audio log, the mixer volumes and the balloon records. Time is simulated: nothing
 * moves until a test asks the scenario for frames or milliseconds, so each check holds for the
 * moment reached by the waits before it. Most tests take an audio mark, act, and read only the
 * entries logged after that mark. A party is reached either by solving four boards or by setting
 * the reward counter to 3 before solving one, and is then stepped frame by frame until the
 * balloons stop floating.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/game/balloons.h"
#include "app/game/card_dump.h"
#include "engine/input/event.h"
#include "tests/app/game_scenario.h"

namespace {

using flindle::Balloon;
using game_testing::game;
using game_testing::GameScenario;

class RewardTest : public ::testing::Test, public GameScenario {
 protected:
  // Solves boards until the balloon party has been set up (the fourth board of the cycle).
  void playToTheParty() {
    // The counter is read before the solve because the fourth board sets it back to 0. The values
    // seen here run 0, 1, 2, 3, and the solve that began at 3 is the one that sets up the party.
    // It returns without the 1000 ms wait, so the caller sees the party from its start.
    while (true) {
      scenario().waitMs(720);
      const int before = app().game().rewards().reward;
      solveBoard();
      if (before == 3) return;
      scenario().waitMs(1000);
    }
  }
  const std::vector<Balloon>& balloons() { return app().game().reward().balloons().balloons(); }
  // Pops, by touch, every unpopped balloon that is well inside the screen; returns how many.
  int popVisibleBalloons() {
    int popped = 0;
    for (const Balloon& balloon : balloons()) {
      // The limits keep the touch point away from the screen's edges: a balloon at y 30 or 350 is
      // left for a later frame, or never touched if it has risen too far.
      if (balloon.popped || balloon.image->y < 40 || balloon.image->y > 340) continue;
      engine::Point at = balloon.image->contentCenter();
      scenario().touch(at.x, at.y, engine::TouchPhase::Began);
      scenario().touch(at.x, at.y, engine::TouchPhase::Ended);
      ++popped;
    }
    return popped;
  }
  // Runs the party from its set-up until the balloons have gone; returns the ms that took.
  double runPartyPopping(bool popAll) {
    // The party is stepped one frame at a time, so the result is exact to a frame. After 20000
    // simulated ms it gives up with -1, which makes a stuck party fail the caller's check instead
    // of looping for ever.
    const double start = scenario().engine().nowMs();
    bool rose = false;
    while (scenario().engine().nowMs() - start < 20000) {
      scenario().frames(1);
      const bool floating = app().game().reward().balloons().isFloating();
      // Before the rise the balloons are not floating either, so the end counts only once a rise
      // has been seen.
      if (rose && !floating) return scenario().engine().nowMs() - start;
      rose = rose || floating;
      if (popAll && floating) popVisibleBalloons();
    }
    return -1;
  }
  // Picks plays by the text "@4" or "@5", which also fits the looping instrument layer on channel
  // 4. Call it before the next board starts its layers, with a mark taken after the current ones
  // began.
  std::vector<std::string> countWords(size_t from) {
    std::vector<std::string> words;
    for (const std::string& entry : audioSince(from, "play"))
      if (entry.find("@4") != std::string::npos || entry.find("@5") != std::string::npos) words.push_back(entry);
    return words;
  }
};

TEST_F(RewardTest, FourBoardsGiveThreePraisesThenTheBalloonPartyAndTheFifthStartsWithDrumsOnly) {
  app().game().begin(game(1, 3, 2));
  const std::set<std::string> praise = {"Audio/goodJob.mp3", "Audio/terrific.mp3", "Audio/excellent.mp3",
                                        "Audio/wow.mp3", "Audio/great.mp3"};
  for (int boardNo = 1; boardNo <= 3; ++boardNo) {
    SCOPED_TRACE("board " + std::to_string(boardNo));
    scenario().waitMs(720);
    // Entry 0 is the board in play, so entry 1 is the layout the next board must have. It is read
    // now because the order moves on when that board is dealt.
    const int layout = board().levelOrder.at(1);
    size_t from = audioMark();
    solveBoard();
    EXPECT_EQ(app().game().rewards().reward, boardNo);
    auto plays = audioSince(from, "play");
    ASSERT_FALSE(plays.empty());
    const std::string last = plays.back();
    // An entry reads "play <clip>@21": 5 characters before the clip and 3 after it. For "play
    // Audio/wow.mp3@21", 21 characters long, substr(5, 13) gives "Audio/wow.mp3". The size test
    // keeps the subtraction from wrapping on a short entry.
    EXPECT_TRUE(last.size() > 3 && last.substr(last.size() - 3) == "@21" &&
                praise.count(last.substr(5, last.size() - 8)))
        << last;
    EXPECT_FALSE(app().director.inputOpen());
    // The next board within a second: 50 ms, then the 900 ms pause.
    scenario().waitMs(1000);
    EXPECT_EQ(board().layout, layout);
    EXPECT_EQ(board().correctNum, 0);
    // Each praised board brings in one more layer: board 1 raises channel 2, board 2 channel 3 and
    // board 3 channel 4.
    EXPECT_FLOAT_EQ(app().engine().mixer().volume(1 + boardNo), 1) << "layer " << boardNo << " is in";
  }
  scenario().waitMs(720);
  size_t from = audioMark();
  solveBoard();
  EXPECT_EQ(app().game().rewards().reward, 0);
  const auto fades = audioSince(from, "fade");
  // The drums on 6 and the three layers must all fade over 1000 ms, in whatever order they are
  // logged.
  for (const char* fade : {"fade @6 1000", "fade @2 1000", "fade @3 1000", "fade @4 1000"})
    EXPECT_NE(std::find(fades.begin(), fades.end(), fade), fades.end()) << fade;
  const int total = static_cast<int>(balloons().size());
  EXPECT_GE(total, 10);
  EXPECT_LE(total, 20);
  for (const Balloon& balloon : balloons()) EXPECT_GT(balloon.image->y, 384) << "all made below the screen";

  const size_t partyFrom = audioMark();
  const double finished = runPartyPopping(false);
  const auto party = audioSince(partyFrom);
  const std::vector<std::string> partyExpected = {"play Audio/popThoseBalloons1.mp3@22",
                                                  "play Audio/drumroll.wav@24 loop", "fade @24 0",
                                                  "play Audio/drumFinish.mp3@25"};
  std::vector<std::string> partyHeard;
  // Keeps only the expected entries, in the order heard, so other sounds of the party do not
  // matter but a repeat or a swap does. The roll's opening rise is a fade of another length on
  // channel 24 and drops out here.
  for (const std::string& entry : party)
    if (std::find(partyExpected.begin(), partyExpected.end(), entry) != partyExpected.end())
      partyHeard.push_back(entry);
  EXPECT_EQ(partyHeard, partyExpected);
  // 4300 ms to the rise, then every balloon above −50.
  EXPECT_GT(finished, 4300 + 2000);
  EXPECT_LT(finished, 4300 + 9500);
  from = audioMark();
  // From the last balloon: 1700 ms to the victory music, 3550 more until the board is removed, 400
  // more until the next board's music, which makes 5650, and 50 to spare.
  scenario().waitMs(1700 + 3550 + 400 + 50);
  const auto plays = audioSince(from, "play");
  using Plays = std::vector<std::string>;
  const Plays expected = {"play Audio/victoryMusic.mp3@11",          "play Audio/applause.mp3@26",
                          "play Audio/youreDoingGreat.mp3@27",       "play Audio/matchingDrums.mp3@6 loop",
                          "play Audio/matchingBass.mp3@2 loop",      "play Audio/matchingTriangle.mp3@3 loop",
                          "play Audio/matchingInstrument.mp3@4 loop"};
  // The whole list is compared, so one extra play in this window fails the test too.
  EXPECT_EQ(plays, expected);
  EXPECT_EQ(board().correctNum, 0);
  EXPECT_FALSE(board().cards.empty()) << "the fifth board is dealt";
  scenario().waitMs(200);  // the drums' rise from silence
  // The layers are already looping on the new board but must stay silent until its praises bring
  // them in again; only the drums are heard.
  for (int layer : {2, 3, 4}) EXPECT_FLOAT_EQ(app().engine().mixer().volume(layer), 0) << "channel " << layer;
  EXPECT_FLOAT_EQ(app().engine().mixer().volume(6), 1);
  EXPECT_TRUE(balloons().empty());
  for (const std::string& path : scenario().missing()) ADD_FAILURE() << "missing " << path;
}

// Two parties are played in one game, so that the second shows which counters start afresh and
// which carry on.
TEST_F(RewardTest, PoppingEveryBalloonCountsAloudAndEndsThePartyAtOnceCountsRestartAtOne) {
  app().game().begin(game(4, {}, 1));
  for (int party = 0; party < 2; ++party) {
    SCOPED_TRACE("party " + std::to_string(party + 1));
    playToTheParty();
    const int total = static_cast<int>(balloons().size());
    size_t from = audioMark();
    // Read before the popping, since the count channel alternates and the second party may start
    // on either one.
    const int countChannel = app().game().channels().currentCountChannel;
    const double finished = runPartyPopping(true);
    EXPECT_GT(finished, 0);
    EXPECT_EQ(app().game().rewards().totalBalloons, 0);
    // One, two, three … on the count pool in pop order.
    const std::vector<std::string> numbers = {"one",     "two",       "three",    "four",     "five",
                                              "six",     "seven",     "eight",    "nine",     "ten",
                                              "eleven",  "twelve",    "thirteen", "fourteen", "fifteen",
                                              "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    std::vector<std::string> expected;
    int channel = countChannel;
    // The words take channels 4 and 5 in turn. If the pool stands at 4, "one" plays on 4, "two" on
    // 5 and "three" on 4 again; the list of names covers the largest party, 20 balloons.
    for (int i = 0; i < total; ++i) {
      expected.push_back("play Audio/" + numbers[static_cast<size_t>(i)] + ".mp3@" + std::to_string(channel));
      channel = channel == 4 ? 5 : 4;
    }
    EXPECT_EQ(countWords(from), expected);
    int pops = 0;
    // The burst sounds have a pool of their own, channels 30 and 31, and there must be exactly one
    // burst for each balloon.
    for (const std::string& entry : audioSince(from, "play"))
      if (entry.find("@30") != std::string::npos || entry.find("@31") != std::string::npos) ++pops;
    EXPECT_EQ(pops, total);
    EXPECT_TRUE(balloons().empty()) << "all popped: the party ends at once";
    scenario().waitMs(1700 + 3550 + 400 + 50);
    // The counter holds the next number to be said, so 1 means that the next party counts from
    // "one".
    EXPECT_EQ(app().game().rewards().popBalloonCount, 1);
  }
  EXPECT_EQ(app().game().rewards().reward, 0) << "eight boards, two parties";
  for (const std::string& path : scenario().missing()) ADD_FAILURE() << "missing " << path;
}

// Pictures of the party for a person to look at; written where FLINDLE_SHOT_DIR points.
TEST_F(RewardTest, ScreenshotsOfTheParty) {
  const char* dir = std::getenv("FLINDLE_SHOT_DIR");
  // Without the variable the pictures go to the scenario's own documents folder, so the test runs
  // in either case.
  const std::string folder = dir ? dir : documents();
  std::string error;
  deal(game(1, 3, 2), 1);
  // Three praises count as given, so the single board solved next leads straight to the party.
  app().game().rewards().reward = 3;
  solveBoard();
  // Waits for the banner to be almost fully opaque. The reference is empty until the banner
  // exists, hence the test before its alpha is read.
  for (int frame = 0; frame < 300; ++frame) {
    scenario().frames(1);
    const engine::ImageRef banner = app().game().reward().popThoseBalloonsBanner();
    if (banner && banner->alpha > 0.99f) break;
  }
  EXPECT_TRUE(scenario().screenshot(folder + "/party-call-to-pop.png", error)) << error;
  // The banner comes about 2000 ms after the board's end and the rise at 4300, so 1300 + 1000
  // reaches the rise and 2500 more lets the balloons climb into view.
  scenario().waitMs(1300 + 1000 + 2500);
  EXPECT_TRUE(scenario().screenshot(folder + "/party-mid-rise.png", error)) << error;
  int popped = 0;
  // Stops at the first frame in which a balloon could be touched, so that the next picture shows a
  // burst under way.
  for (int frame = 0; frame < 600 && popped == 0; ++frame) {
    scenario().frames(1);
    popped = popVisibleBalloons();
  }
  scenario().waitMs(250);
  EXPECT_TRUE(scenario().screenshot(folder + "/party-burst.png", error)) << error;
  runPartyPopping(false);
  scenario().waitMs(1700 + 900);
  EXPECT_TRUE(scenario().screenshot(folder + "/party-youre-doing-great.png", error)) << error;
}

TEST_F(RewardTest, ThePartyKeepsItsTimelineFromTheBoardsEnd) {
  deal(game(4, {}, 2), 1);
  app().game().rewards().reward = 3;
  // Time of each moment, from the crowd that ends the board.
  struct Moment {
    const char* entry;
    // Negative means not heard yet; only the first occurrence is recorded.
    double at = -1;
  };
  std::vector<Moment> moments = {{"play Audio/crowdAmazed.mp3@15"},      {"play Audio/popThoseBalloons1.mp3@22"},
                                 {"play Audio/drumroll.wav@24 loop"},    {"play Audio/drumFinish.mp3@25"},
                                 {"play Audio/victoryMusic.mp3@11"},     {"stop @6"},
                                 {"play Audio/matchingDrums.mp3@6 loop"}};
  double boardRemoved = -1, banner = -1;
  // The board is solved by hand rather than with solveBoard, which would run 700 ms past the last
  // pair before any moment could be timed.
  tapCard(1);
  scenario().waitMs(400);
  tapCard(partnerOf(1));
  scenario().waitMs(700);
  int last = 0;
  for (const flindle::CardRecord& c : board().cards)
    if (!c.removing) last = c.id;
  tapCard(last);
  scenario().waitMs(400);
  // Marked before the last tap, so that the crowd is found even if it is logged during the tap
  // itself.
  size_t from = audioMark();
  tapCard(partnerOf(last));
  for (int frame = 0; frame < 1500; ++frame) {
    scenario().frames(1);
    const double now = scenario().engine().nowMs();
    // Only entries new since the previous frame are examined, and they take this frame's time. The
    // mark must move on after each scan, or old entries would be read again.
    for (size_t i = from; i < scenario().audio().size(); ++i)
      for (Moment& m : moments)
        if (m.at < 0 && game_testing::describe(scenario().audio()[i]) == m.entry) m.at = now;
    from = scenario().audio().size();
    // An empty board counts only after the crowd has been heard, so it is the solved board's
    // removal that is timed.
    if (boardRemoved < 0 && moments[0].at >= 0 && board().cards.empty()) boardRemoved = now;
    const engine::ImageRef call = app().game().reward().popThoseBalloonsBanner();
    if (banner < 0 && call && call->alpha > 0) banner = now;
  }
  const double end = moments[0].at;
  ASSERT_GT(end, 0);
  // Moments are sampled once a frame, and 17 ms is about one frame at 60 a second. A moment never
  // heard stays at -1 and fails here as well.
  EXPECT_NEAR(moments[1].at - end, 2000, 17);
  EXPECT_NEAR(banner - end, 2000, 34);
  EXPECT_NEAR(moments[2].at - end, 4300, 17);
  // How long the balloons float varies, so the later moments are measured from the drum finish and
  // not from the board's end.
  const double finish = moments[3].at;
  EXPECT_GT(finish - end, 4300 + 2000);
  EXPECT_NEAR(moments[4].at - finish, 1700, 17);
  EXPECT_NEAR(boardRemoved - finish, 1700 + 3550, 17);
  EXPECT_NEAR(moments[5].at - finish, 1700 + 3550, 17) << "the music stopped with the board";
  EXPECT_NEAR(moments[6].at - finish, 1700 + 3550 + 400, 17) << "and started again with the next";
  EXPECT_FALSE(board().cards.empty());
}

TEST_F(RewardTest, BalloonsAreMadeInAlternatingSidesAndRisingBandsInTheShuffledColours) {
  deal(game(1, 3, 2), 1);
  // create() takes the number of balloons from this field, so it must be set first.
  app().game().rewards().totalBalloons = 20;
  app().game().reward().balloons().create();
  ASSERT_EQ(balloons().size(), 20u);
  const auto& g = app().geometry;
  for (const Balloon& b : balloons()) {
    SCOPED_TRACE("balloon " + std::to_string(b.id));
    // Whole-number division gives the bands: ids 1 and 2 start between 420 and 520, ids 3 to 5
    // between 520 and 620, and id 20 between 1020 and 1120.
    const int band = 100 * (b.id / 3);
    EXPECT_GE(b.image->y, 420 + band);
    EXPECT_LE(b.image->y, 520 + band);
    // Seven colours are used in turn: ids 1 to 7 take entries 0 to 6, and id 8 takes entry 0
    // again.
    const auto& colour = app().game().rewards().colorsTable[static_cast<size_t>((b.id - 1) % 7)];
    EXPECT_EQ(b.rgb.r, colour.r);
    EXPECT_EQ(b.rgb.b, colour.b);
    EXPECT_NEAR(b.reflection->x - b.image->x, b.offsetX, 1e-3);
    EXPECT_FLOAT_EQ(b.image->width(), b.origWidth);
  }
  for (size_t i = 1; i < balloons().size(); ++i) {
    bool leftBefore = balloons()[i - 1].image->x < g.halfW, left = balloons()[i].image->x < g.halfW;
    // A balloon exactly on the centre line belongs to neither side, so pairs containing one are
    // not compared.
    if (balloons()[i].image->x != g.halfW && balloons()[i - 1].image->x != g.halfW) {
      EXPECT_NE(left, leftBefore) << i;
    }
  }
  EXPECT_GE(balloons()[17].image->y, 1020);

  // The dump lists them for scripts, with where a touch would pop each.
  const engine::Json dump = flindle::dumpBalloons(app());
  ASSERT_EQ(dump.size(), 20u);
  EXPECT_EQ(dump[0]["id"], 1);
  EXPECT_EQ(dump[0]["popped"], false);
  EXPECT_NEAR(dump[19]["cy"].get<double>(), balloons()[19].image->contentCenter().y, 0.01);
}

TEST_F(RewardTest, ABalloonRisingThroughTheTurnBandNearASideDriftsAwayFromIt) {
  struct Case {
    float x, y;
    int direction, expected;
  };
  deal(game(1, 3, 2), 1);
  const auto& g = app().geometry;
  // At y 680, within 100 of a side, the direction flips: 1 to 2 on the left, 2 to 1 on the right.
  // The last two cases change one condition each, the height (720) and then the distance from the
  // side, and the direction must stay.
  const Case cases[] = {{g.screenOriginX + 100, 680, 1, 2},
                        {g.screenEdgeX - 100, 680, 2, 1},
                        {g.screenOriginX + 100, 720, 1, 1},
                        {g.halfW, 680, 1, 1}};
  for (const Case& c : cases) {
    app().game().rewards().totalBalloons = 10;
    auto& balloons = app().game().reward().balloons();
    balloons.create();
    Balloon& b = const_cast<Balloon&>(balloons.balloons()[0]);
    b.image->x = c.x;
    b.image->y = c.y;
    b.direction = c.direction;
    // One step is made directly, with no frames run in between, so the balloon is judged at the
    // position just set.
    balloons.floatBalloons();
    EXPECT_EQ(b.direction, c.expected) << c.x << "," << c.y;
  }
}

// Uses no fixture because the edition is fixed when the scenario is built, and each case needs its
// own.
TEST(RewardRemoteTest, EachKeyPopsARandomBalloonOnTheScreen) {
  struct Case {
    const char* edition;
    bool normalised;
  };
  for (const Case& c : {Case{"Ouya", false}, Case{"Amazon FTV", true}}) {
    SCOPED_TRACE(c.edition);
    GameScenario remote(c.edition);
    remote.deal(game(1, 3, 2), 1);
    flindle::App& app = remote.app();
    // Sends a key in the form each edition reads: a ready-made onFTVKey event with began and
    // ended, or a raw key with down and up.
    auto press = [&](const std::string& keyName, const std::string& phase) {
      if (c.normalised) {
        engine::Event event{"onFTVKey"};
        event.fields["keyName"] = keyName;
        event.fields["phase"] = phase;
        app.engine().events().dispatch(event);
      } else {
        remote.scenario().key(keyName, 0, phase);
      }
    };
    const std::string down = c.normalised ? "began" : "down";
    app.game().rewards().totalBalloons = 12;
    auto& balloons = app.game().reward().balloons();
    balloons.create();
    press("buttonA", down);
    EXPECT_EQ(app.game().rewards().totalBalloons, 12) << "none on the screen yet";
    balloons.balloonStart({});
    remote.scenario().frames(60);  // the first balloon's centre comes onto the screen
    // Left out for the normalised event, where menu pops a balloon like any other key, as the
    // press further down shows.
    if (!c.normalised) press("menu", down);
    press("buttonA", c.normalised ? "ended" : "up");
    EXPECT_EQ(app.game().rewards().totalBalloons, 12) << "menu, and a release, pop nothing";
    press(c.normalised ? "menu" : "buttonA", down);
    EXPECT_EQ(app.game().rewards().totalBalloons, 11) << "any key of the normalised event";
    // One balloon popped moves the next number to be said from 1 to 2.
    EXPECT_EQ(app.game().rewards().popBalloonCount, 2);
    int poppedOnScreen = 0;
    for (const Balloon& b : balloons.balloons())
      if (b.popped && b.image->y < 384) ++poppedOnScreen;
    EXPECT_EQ(poppedOnScreen, 1);
  }
}

TEST_F(RewardTest, SoundAndMusicSwitches) {
  struct Case {
    bool sounds, music;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string(c.sounds ? "sounds on" : "sounds off") + (c.music ? ", music on" : ", music off"));
    app().savedData.setBool("enableSounds", c.sounds);
    app().savedData.setBool("enableMusic", c.music);
    // The second case begins a new game in the same scenario, so the mark keeps the first case's
    // sounds out of its check.
    size_t from = audioMark();
    app().game().begin(game(1, 3, 1));
    app().game().rewards().reward = 3;
    scenario().waitMs(720);
    solveBoard();
    ASSERT_FALSE(balloons().empty()) << "the balloons appear whatever the switches";
    const double finished = runPartyPopping(false);
    EXPECT_GT(finished, 4300);
    scenario().waitMs(1700 + 3550 + 400 + 50);
    for (const std::string& entry : audioSince(from, "play")) {
      // Clips with "matching" or "victory" in their names count as music and all others as sounds.
      // The check works one way: a play whose switch is off fails, but silence with the switch on
      // does not.
      const bool music = entry.find("matching") != std::string::npos || entry.find("victory") != std::string::npos;
      if (music)
        EXPECT_TRUE(c.music) << entry;
      else
        EXPECT_TRUE(c.sounds) << entry;
    }
    EXPECT_FALSE(board().cards.empty()) << "the next board comes on time";
  }
}

}  // namespace

namespace {

// What the mixer was told to do to one channel since `from`: "volume V" and "fade V".
std::vector<std::string> channelVolumesSince(const flindle::Scenario& scenario, size_t from, int channel) {
  std::vector<std::string> ops;
  for (size_t i = from; i < scenario.audio().size(); ++i) {
    const engine::AudioOperation& op = scenario.audio()[i];
    if (op.channel != channel || (op.op != "volume" && op.op != "fade")) continue;
    ops.push_back(op.op + " " + std::to_string(op.volume).substr(0, 5));
  }
  return ops;
}

TEST_F(RewardTest, WhatPlaysUnderAPraiseIsLoweredWhileItSpeaksThenBroughtBack) {
  app().game().begin(game(1, 3, 1));
  struct Lowered {
    int channel;
    const char* full;  // the channel's own volume, as the game plays its clip
  };
  // Boards one to three: the clap under the praise word.
  for (int boardNumber = 1; boardNumber <= 3; ++boardNumber) {
    SCOPED_TRACE("board " + std::to_string(boardNumber));
    scenario().waitMs(720);
    const size_t from = audioMark();
    solveBoard();
    const std::vector<std::string> plays = audioSince(from, "play");
    ASSERT_FALSE(plays.empty());
    EXPECT_NE(std::find(plays.begin(), plays.end(), "play Audio/soundShortClap.mp3@15"), plays.end());
    // solveBoard returns 700 ms after the last pair, while the word is still being spoken, so the
    // fade back must not be in the log yet.
    EXPECT_EQ(channelVolumesSince(scenario(), from, 15), (std::vector<std::string>{"volume 0.500", "volume 0.250"}))
        << "the clap at its own volume, then at half that under the word";
    scenario().waitMs(1500);
    EXPECT_EQ(channelVolumesSince(scenario(), from, 15).back(), "fade 0.500") << "back once the word has ended";
  }
  // Board four: the applause and the victory music under "You're doing great!".
  scenario().waitMs(720);
  const size_t from = audioMark();
  solveBoard();
  auto spoken = [&] {
    const std::vector<std::string> plays = audioSince(from, "play");
    return std::find(plays.begin(), plays.end(), "play Audio/youreDoingGreat.mp3@27") != plays.end();
  };
  // The balloons are left to float away by themselves. The loop ends on the very frame the praise
  // starts, so the latest volume change on each channel is still the lowering.
  for (int frame = 0; frame < 60 * 30 && !spoken(); ++frame) scenario().frames(1);
  ASSERT_TRUE(spoken());
  for (const Lowered& lowered : {Lowered{26, "0.750"}, Lowered{11, "1.000"}}) {
    SCOPED_TRACE("channel " + std::to_string(lowered.channel));
    const std::vector<std::string> ops = channelVolumesSince(scenario(), from, lowered.channel);
    ASSERT_GE(ops.size(), 2u);
    // Half of the channel's own volume: 0.750 gives "volume 0.375" and 1.000 gives "volume 0.500".
    EXPECT_EQ(ops.back(), "volume " + std::to_string(std::stof(lowered.full) / 2).substr(0, 5));
  }
  scenario().waitMs(1500);
  EXPECT_FLOAT_EQ(app().engine().mixer().volume(26), 0.75f);
  EXPECT_FLOAT_EQ(app().engine().mixer().volume(11), 1.0f);
}

}  // namespace

namespace {

TEST_F(RewardTest, EveryLoopStartsFromSilenceAndRisesOverAMoment) {
  // A loop's first sample is its seam, in the middle of a sound: started at full volume it clicks.
  // From the menu music at launch through a game's layers to the party's drum roll, each loop starts
  // silent and the first change of its channel is a short rise, or it stays silent until a board
  // brings its layer in with one.
  app().game().begin(game(1, 3, 1));
  playToTheParty();
  ASSERT_GT(runPartyPopping(false), 0);
  // The log is read from its beginning rather than from a mark, because the menu music started at
  // launch, before the game began.
  const auto& audio = scenario().audio();
  std::set<std::string> loops;
  for (size_t i = 0; i < audio.size(); ++i) {
    const engine::AudioOperation& play = audio[i];
    if (play.op != "play" || play.loops == 0) continue;
    SCOPED_TRACE(play.clip + " at " + std::to_string(i));
    loops.insert(play.clip);
    EXPECT_EQ(play.volume, 0) << "starts silent";
    for (size_t j = i + 1; j < audio.size(); ++j) {
      const engine::AudioOperation& next = audio[j];
      // Looks for the first real change on the same channel. Stops and volumes of 0 leave the loop
      // silent and are passed over; a new play means that this loop was never raised, so there is
      // nothing to check.
      if (next.channel != play.channel || next.op == "stop") continue;
      if (next.op == "play") break;
      if (next.op == "volume" && next.volume == 0) continue;
      EXPECT_EQ(next.op, "fade") << "rises, not steps, to " << next.volume;
      EXPECT_GE(next.ms, 100) << "over a moment";
      EXPECT_LE(next.ms, 300) << "a short one";
      break;
    }
  }
  // Comparing the whole set shows that every expected loop was met, so the checks above cannot
  // pass merely because nothing looped.
  EXPECT_EQ(loops, (std::set<std::string>{"Audio/introMenu.mp3", "Audio/matchingDrums.mp3", "Audio/matchingBass.mp3",
                                          "Audio/matchingTriangle.mp3", "Audio/matchingInstrument.mp3",
                                          "Audio/drumroll.wav"}));
}

}  // namespace
