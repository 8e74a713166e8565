/*
 * Plays short clips through the engine's mixer and checks channel state, volumes, completions and
 * reports as time passes. The fixture writes a half-second beep before each test, and the waits
 * are chosen around that length. Channels are picked by number, while one-shots take none and tell
 * of their end through a callback tied to an owner. A clip with no file still loads as an object,
 * but a silent one.
 */
#include <gtest/gtest.h>

#include "engine/storage/files.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/wav_fixture.h"

namespace {

using testing_support::EngineFixture;

class MixerTest : public EngineFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::makeDirectories(resources_.file("Audio")));
    testing_support::writeSineWav(resources_.file("Audio/beep.wav"), 0.5);
  }
  engine::Mixer& mixer() { return engine().mixer(); }
};

TEST_F(MixerTest, AFadeBringsTheVolumeDownWithoutStoppingTheChannel) {
  auto beep = mixer().load("Audio/beep.wav");
  ASSERT_FALSE(beep->isSilent());
  mixer().play(beep, 3, -1);
  mixer().fadeOut(3, 200);
  waitMs(100);
  // Halfway through a 200 ms fade from 1, the volume is about 0.5; the tolerance of 0.1 allows for
  // the fade moving in frame steps.
  EXPECT_NEAR(mixer().volume(3), 0.5f, 0.1f);
  waitMs(150);
  EXPECT_EQ(mixer().volume(3), 0.0f);
  EXPECT_TRUE(mixer().isPlaying(3)) << "a faded channel keeps running";
  mixer().setVolume(3, 1);
  EXPECT_EQ(mixer().volume(3), 1.0f);

  mixer().fadeOut(3, 0);
  EXPECT_EQ(mixer().volume(3), 0.0f) << "a fade of 0 silences at once";
}

TEST_F(MixerTest, ClipsPlayForTheirLengthTimesTheirLoops) {
  auto beep = mixer().load("Audio/beep.wav");
  // The last argument counts repeats after the first run: 1 gives 2 x 0.5 s = 1 s, so the channel
  // still plays at 900 ms and has ended by 1100 ms.
  mixer().play(beep, 5, 1);  // twice: one second
  waitMs(900);
  EXPECT_TRUE(mixer().isPlaying(5));
  waitMs(200);
  EXPECT_FALSE(mixer().isPlaying(5));
  mixer().play(beep, 6, 0);
  mixer().stop(6);
  EXPECT_FALSE(mixer().isPlaying(6));
}

TEST_F(MixerTest, AMissingClipIsSilentStopsItsChannelAndIsReported) {
  std::vector<std::string> missing;
  engine().diagnostics().setMissingHandler([&](const std::string& path) { missing.push_back(path); });
  auto beep = mixer().load("Audio/beep.wav");
  auto absent = mixer().load("Audio/absent.mp3");
  EXPECT_TRUE(absent->isSilent());
  EXPECT_EQ(missing, (std::vector<std::string>{"Audio/absent.mp3"}));
  mixer().play(beep, 7, -1);
  // The channel is busy with the beep here: playing a silent clip on it must end what was running,
  // not leave the old sound on.
  mixer().play(absent, 7, 0);
  EXPECT_FALSE(mixer().isPlaying(7));
  mixer().play(beep, 41, 0);  // outside the game's channels: ignored
  mixer().play(nullptr, 8, 0);
  EXPECT_FALSE(mixer().isPlaying(8));
}

// The browser writes some clips only after the first screen: named as arriving, they are not
// reported missing, stay silent while absent, and play once their file is there.
TEST_F(MixerTest, AnArrivingClipIsNotMissingAndPlaysOnceItsFileHasCome) {
  // The names of arriving files are part of the options an engine is built with, so this test
  // makes an engine of its own instead of using the fixture's.
  engine::EngineOptions options{resources_.path(), documents_.path(), {}};
  options.arrivingResources = {"Audio/later.wav"};
  engine::Engine late(platform_, options);
  std::vector<std::string> missing;
  late.diagnostics().setMissingHandler([&](const std::string& path) { missing.push_back(path); });
  auto clip = late.mixer().load("Audio/later.wav");
  auto absent = late.mixer().load("Audio/absent.wav");
  EXPECT_EQ(missing, (std::vector<std::string>{"Audio/absent.wav"}));
  late.mixer().play(clip, 3, -1);
  EXPECT_FALSE(late.mixer().isPlaying(3)) << "silent while its file is not there";

  testing_support::writeSineWav(resources_.file("Audio/later.wav"), 0.5);
  // The same clip object is played again without a second load, so play must look for the file
  // once more.
  late.mixer().play(clip, 3, -1);
  EXPECT_TRUE(late.mixer().isPlaying(3));
  EXPECT_FALSE(clip->isSilent());
  late.mixer().playOneShot(absent);
  EXPECT_EQ(missing.size(), 1u) << "a clip never named as arriving is reported once, at its load";
}

TEST_F(MixerTest, OneShotsCompleteOnTheEventThreadWhenTheyEnd) {
  auto beep = mixer().load("Audio/beep.wav");
  auto absent = mixer().load("Audio/absent.mp3");
  std::vector<std::string> done;
  mixer().playOneShot(
      beep, [&] { done.push_back("beep"); }, testOwner());
  mixer().playOneShot(
      absent, [&] { done.push_back("absent"); }, testOwner());
  auto owner = std::make_unique<engine::Lifetime>();
  mixer().playOneShot(
      beep, [&] { done.push_back("orphan"); }, *owner);
  // The owner goes while its beep is still sounding, so "orphan" must never be added, not even
  // after the beep's full length.
  owner.reset();
  frames(1);
  EXPECT_EQ(done, (std::vector<std::string>{"absent"}));
  // Together with the frame above this passes the beep's 500 ms; the silent clip had nothing to
  // wait for and completed within that one frame.
  waitMs(600);
  EXPECT_EQ(done, (std::vector<std::string>{"absent", "beep"}));
}

TEST_F(MixerTest, EveryOperationIsReportedToTheObserver) {
  std::vector<std::string> ops;
  mixer().setObserver(
      [&](const engine::AudioOperation& op) { ops.push_back(op.op + ":" + std::to_string(op.channel)); });
  auto beep = mixer().load("Audio/beep.wav");
  mixer().play(beep, 1, -1);
  mixer().setVolume(1, 0);
  mixer().fadeOut(1, 100);
  mixer().stop(1);
  mixer().playOneShot(beep);
  // The load is missing from the list although the observer was set before it, and a one-shot is
  // reported with channel 0.
  EXPECT_EQ(ops, (std::vector<std::string>{"play:1", "volume:1", "fade:1", "stop:1", "oneshot:0"}));
}

}  // namespace
