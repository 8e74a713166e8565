/*
 * Checks which mixer channel a sound lands on, at what volume, and what becomes of the sound
 * already there. The pool cases call the channel picker directly with a plain counter. The others
 * start a whole app, act on its Sounds object and read the outcome from the mixer or from the
 * scenario's growing list of audio operations. They note the list's size before acting, so that
 * what start-up played is not counted.
 */
#include <gtest/gtest.h>

#include "app/audio/channel_pools.h"
#include "app/audio/sounds.h"
#include "app/game/game_modes.h"
#include "tests/support/app_fixture.h"

namespace {

using flindle::Scenario;
using testing_support::appSetup;
using testing_support::TempDir;

// The audio operations since `from`, on one channel.
std::vector<engine::AudioOperation> opsOn(const Scenario& scenario, size_t from, int channel) {
  std::vector<engine::AudioOperation> ops;
  for (size_t i = from; i < scenario.audio().size(); ++i)
    if (scenario.audio()[i].channel == channel) ops.push_back(scenario.audio()[i]);
  return ops;
}

TEST(ChannelPoolTest, PoolsRotateThroughTheirChannelsAndWrap) {
  struct Case {
    flindle::ChannelPool pool;
    int start;
    std::vector<int> expected;
  };
  // The counter's starting value is itself the first channel taken. From 9 the takes give 9, 10,
  // 11 and then wrap to 9; a start on the last channel, 11, wraps on the second take.
  const Case cases[] = {{flindle::kCardVoicePool, 9, {9, 10, 11, 9, 10}},
                        {flindle::kCountWordPool, 4, {4, 5, 4, 5}},
                        {flindle::kBalloonPopPool, 30, {30, 31, 30}},
                        {flindle::kCardVoicePool, 11, {11, 9}}};
  for (const Case& c : cases) {
    int counter = c.start;
    std::vector<int> taken;
    for (size_t i = 0; i < c.expected.size(); ++i) taken.push_back(flindle::takeChannel(counter, c.pool));
    EXPECT_EQ(taken, c.expected) << "from " << c.start;
  }
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  // The folder must stay declared above the scenario: members are built in that order, and the
  // setup needs its path. The wait outlasts the 1100 ms of start-up.
  SoundPlayerTest() : scenario_(appSetup(documents_.path())) { scenario_.waitMs(1200); }
  flindle::Sounds& sounds() { return scenario_.app().sounds(); }
  TempDir documents_;
  Scenario scenario_;
};

TEST_F(SoundPlayerTest, EachClipPlaysAtItsFixedVolumeAndCutsOffTheChannel) {
  struct Case {
    engine::SoundRef flindle::Sounds::*clip;
    int channel;
    float volume;
  };
  // Channels 15 and 17 each appear with two volumes, which shows that the volume belongs to the
  // clip and not to the channel.
  const Case cases[] = {{&flindle::Sounds::wiggleSound, 17, 0.25f},      {&flindle::Sounds::shortClapSound, 15, 0.5f},
                        {&flindle::Sounds::crowdAmazedSound, 15, 0.75f}, {&flindle::Sounds::applauseSound, 26, 0.75f},
                        {&flindle::Sounds::flipSound, 20, 1.0f},         {&flindle::Sounds::attentionSound, 17, 1.0f}};
  for (const Case& c : cases) {
    const engine::SoundRef& clip = sounds().*(c.clip);
    ASSERT_TRUE(clip);
    // A fade earlier on the channel is undone by the clip's own volume.
    scenario_.engine().mixer().fadeOut(c.channel, 0);
    size_t from = scenario_.audio().size();
    sounds().playReservedChannel(clip, c.channel, 0);
    auto ops = opsOn(scenario_, from, c.channel);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().op, "play") << clip->resourceName;
    EXPECT_EQ(ops.back().clip, clip->resourceName);
    EXPECT_FLOAT_EQ(scenario_.engine().mixer().volume(c.channel), c.volume) << clip->resourceName;
  }
  // A second clip on a playing channel stops the first one before it starts.
  sounds().playReservedChannel(sounds().drumRollSound, 24, -1);
  // Noted after the drum roll began, so its own play is left out and the first operation seen must
  // be the stop.
  size_t from = scenario_.audio().size();
  sounds().playReservedChannel(sounds().loadedClip("groupsInstructions"), 24, 0);
  auto ops = opsOn(scenario_, from, 24);
  ASSERT_GE(ops.size(), 2u);
  EXPECT_EQ(ops.front().op, "stop");
  EXPECT_EQ(ops.back().clip, "Audio/groupsInstructions.mp3");
}

TEST_F(SoundPlayerTest, TheGamesRowsVoicesAreLoadedAtStartUpAndNoOtherNameLoadsLater) {
  for (const flindle::GameMode& game : flindle::gameModes()) {
    for (const char* clip : {game.buttonClip, game.instructionClip}) {
      engine::SoundRef sound = sounds().loadedClip(clip);
      ASSERT_TRUE(sound) << game.name << ": " << clip;
      EXPECT_EQ(sound->resourceName, std::string("Audio/") + clip + ".mp3");
    }
  }
  EXPECT_FALSE(sounds().loadedClip("numbersInstructionsMissing")) << "a name no table gave is not loaded on demand";
}

TEST_F(SoundPlayerTest, SoundSwitchOffSilencesEveryEffectAndAMissingClipStopsItsChannel) {
  scenario_.app().savedData.setBool("enableSounds", false);
  size_t from = scenario_.audio().size();
  sounds().playReservedChannel(sounds().flipSound, 20, 0);
  sounds().playReservedChannel(sounds().numberWord(3), 9, 0);
  // The whole list is compared, so not even a stop may be logged on another channel.
  EXPECT_EQ(scenario_.audio().size(), from) << "nothing reaches the mixer with sound effects off";

  scenario_.app().savedData.setBool("enableSounds", true);
  // The looping drum roll makes the channel busy first; on an idle channel the last check would
  // prove nothing.
  sounds().playReservedChannel(sounds().drumRollSound, 24, -1);
  ASSERT_TRUE(scenario_.engine().mixer().isPlaying(24));
  sounds().playReservedChannel(nullptr, 24, 0);
  EXPECT_FALSE(scenario_.engine().mixer().isPlaying(24)) << "a clip that failed to load stops its channel";
}

}  // namespace
