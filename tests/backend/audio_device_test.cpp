/*
 * Runs two audio devices through the same load, play, stop and isPlaying calls. The virtual one
 * lives on a clock that the test sets with advance, so a channel's end can be checked to the
 * millisecond; the SDL one plays in real time under the dummy driver, so its tests rely on endless
 * loops and explicit stops. The fixture first writes a short tone and a file that is no sound, and
 * tests turn such files into shared clips, which they hand to play. SDL_AUDIODRIVER is state of
 * the whole process, so a test that changes it does so before it constructs its device.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/headless/virtual_audio_device.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The expectations written as plain numbers, such as 249 and 250 or 749 and 750, follow from this
// length and must change with it.
constexpr double kClipMs = 250;

// Lowest byte first, as RIFF wants: 44100 is 0xAC44 and goes out as 44 ac 00 00. At most 4 bytes,
// since shifting a 32-bit value by 32 or more is undefined.
void putLE(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit 44.1 kHz sine tone of the given length.
void writeSineWav(const fs::path& path, double ms) {
  const std::uint32_t rate = 44100;
  // The product is a double, so it cannot wrap, and the cast drops any part of a sample: 250 ms
  // gives 11025 samples, which is 22050 bytes of data.
  const std::uint32_t samples = static_cast<std::uint32_t>(rate * ms / 1000);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the fmt chunk with its
  // header, 8 for the data chunk's header, then the samples. For 250 ms that is 22086.
  putLE(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  putLE(out, 16, 4);
  putLE(out, 1, 2);  // PCM
  putLE(out, 1, 2);  // mono
  putLE(out, rate, 4);
  // Bytes per second, then bytes per frame, then bits per sample. All three must agree with mono
  // 16-bit, or a reader that derives the length from the byte rate gets another duration.
  putLE(out, rate * 2, 4);
  putLE(out, 2, 2);
  putLE(out, 16, 2);
  out.write("data", 4);
  putLE(out, dataBytes, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    double value = std::sin(2 * M_PI * 440.0 * i / rate) * 12000;
    // Going through int16_t first keeps the two's complement pattern of negative samples (-1
    // becomes 0xffff); converting a negative double straight to an unsigned type is undefined. The
    // peak of 12000 fits in 16 bits.
    putLE(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xffff, 2);
  }
}

// Highest byte first, because AIFF is big-endian: 11025 frames go out as 00 00 2b 11.
void putBE(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The same tone as AIFF, a format only SDL_mixer's decoders read (no header-only shortcut).
void writeSilentAiff(const fs::path& path, double ms) {
  const std::uint32_t frames = static_cast<std::uint32_t>(44100 * ms / 1000);
  const std::uint32_t dataBytes = frames * 2;
  std::ofstream out(path, std::ios::binary);
  out.write("FORM", 4);
  // The size of all that follows: 4 for "AIFF", 26 for COMM (8 of header, 18 of body), 16 for
  // SSND's header with its two zero fields, then the samples.
  putBE(out, 4 + 26 + 16 + dataBytes, 4);
  out.write("AIFFCOMM", 8);
  putBE(out, 18, 4);
  putBE(out, 1, 2);  // mono
  putBE(out, frames, 4);
  putBE(out, 16, 2);
  // The exponent 0x400e less the bias 16383 is 15, and the mantissa begins with 0xac44 with its
  // integer bit written out, so the value is 0xac44 itself, 44100.
  const unsigned char rate44100[10] = {0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0};  // 80-bit float
  out.write(reinterpret_cast<const char*>(rate44100), 10);
  out.write("SSND", 4);
  putBE(out, 8 + dataBytes, 4);
  putBE(out, 0, 4);
  putBE(out, 0, 4);
  for (std::uint32_t i = 0; i < dataBytes; ++i) out.put(0);
}

// Points SDL at another audio driver for one scope.
class ScopedAudioDriver {
 public:
  // The old value is copied before setenv runs, because setenv may invalidate the pointer that
  // getenv returned.
  explicit ScopedAudioDriver(const char* driver) {
    if (const char* current = getenv("SDL_AUDIODRIVER")) previous_ = current;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() {
    // An empty previous_ stands for a variable that was not set, so it is removed again instead of
    // being left behind as an empty string.
    if (previous_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }
  }

 private:
  std::string previous_;
};

class AudioDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Under ctest the environment already picks the dummy driver; run by hand, do the same.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // With an empty path the files below would land in the working directory. A fatal failure in
    // SetUp also keeps the test body from running.
    ASSERT_FALSE(scratch_.path().empty());
    directory_ = scratch_.path();
    tone_ = (directory_ / "tone.wav").string();
    writeSineWav(tone_, kClipMs);
    garbage_ = (directory_ / "garbage.wav").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test loads the file.
    std::ofstream(garbage_) << "this is not a sound";
  }
  testing_support::TempDir scratch_{"flindle-audio"};
  fs::path directory_;
  std::string tone_;
  std::string garbage_;
};

TEST_F(AudioDeviceTest, VirtualDeviceMeasuresClipsAndRejectsWhatItCannotDecode) {
  engine::VirtualAudioDevice device;
  auto clip = device.load("Audio/tone.wav", tone_);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->resourceName(), "Audio/tone.wav");
  EXPECT_NEAR(clip->durationMs(), kClipMs, 0.5);
  EXPECT_EQ(device.load("Audio/garbage.wav", garbage_), nullptr);
  EXPECT_EQ(device.load("Audio/missing.wav", (directory_ / "missing.wav").string()), nullptr);
}

TEST_F(AudioDeviceTest, VirtualDeviceDecodesEachPathOnce) {
  engine::VirtualAudioDevice device;
  // The returned clip is dropped at once, so the length found by the second load must be one that
  // the device itself kept.
  ASSERT_NE(device.load("Audio/tone.wav", tone_), nullptr);
  // Replaced by a longer file: the device keeps the length it measured first.
  writeSineWav(tone_, 1000);
  auto again = device.load("Audio/tone.wav", tone_);
  ASSERT_NE(again, nullptr);
  EXPECT_NEAR(again->durationMs(), kClipMs, 0.5);
  // What was measured is remembered per device: a new one reads the longer file and gets 1000 ms.
  engine::VirtualAudioDevice other;
  EXPECT_NEAR(other.load("Audio/tone.wav", tone_)->durationMs(), 1000, 0.5);
}

// loops counts the repeats after the first play, so 2 means three plays, and -1 means without end.
// Offsets must ascend, since the test moves the clock to each in turn.
struct LoopCase {
  int loops;
  std::vector<std::pair<double, bool>> playingAt;  // ms after the start → playing?
};

class VirtualLoopsTest : public AudioDeviceTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(VirtualLoopsTest, ChannelIsBusyForTheClipTimesItsPlays) {
  engine::VirtualAudioDevice device;
  auto clip = device.load("Audio/tone.wav", tone_);
  ASSERT_NE(clip, nullptr);
  // A start away from zero catches a device that measures from the clock's origin: at 1000 ms such
  // a device would already call a 250 ms clip finished.
  const double start = 1000;
  device.advance(start);
  EXPECT_EQ(device.play(7, clip, GetParam().loops), 7);
  for (auto [offset, playing] : GetParam().playingAt) {
    device.advance(start + offset);
    EXPECT_EQ(device.isPlaying(7), playing) << "at +" << offset << " ms";
    EXPECT_FALSE(device.isPlaying(8));
  }
}

// The end is exclusive. One play is busy at 249 and free at 250; three plays are busy at 749 and
// free at 750; the endless one is still busy at 1e9.
INSTANTIATE_TEST_SUITE_P(Loops, VirtualLoopsTest,
                         testing::Values(LoopCase{0, {{0, true}, {249, true}, {250, false}, {5000, false}}},
                                         LoopCase{2, {{0, true}, {500, true}, {749, true}, {750, false}}},
                                         LoopCase{-1, {{0, true}, {750, true}, {1e9, true}}}));

TEST_F(AudioDeviceTest, VirtualStopFreesTheChannelAndReplayRestartsIt) {
  engine::VirtualAudioDevice device;
  auto clip = device.load("Audio/tone.wav", tone_);
  ASSERT_NE(clip, nullptr);
  device.play(3, clip, -1);
  device.advance(100);
  device.stop(3);
  EXPECT_FALSE(device.isPlaying(3));
  // Started at 100, this play ends at 350. At 300 it has run for 200 ms and is still busy,
  // although 300 is past the clip's length when counted from zero.
  device.play(3, clip, 0);
  device.advance(300);
  EXPECT_TRUE(device.isPlaying(3)) << "a replay counts from its own start";
  device.advance(350);
  EXPECT_FALSE(device.isPlaying(3));
}

TEST_F(AudioDeviceTest, VirtualRejectsChannelsOutsideTheGameRangeAndSilentClips) {
  engine::VirtualAudioDevice device;
  auto clip = device.load("Audio/tone.wav", tone_);
  // Channel 41 cannot be asked for by number, although a play on channel 0 may hand it out.
  EXPECT_EQ(device.play(41, clip, 0), -1);
  EXPECT_EQ(device.play(-1, clip, 0), -1);
  device.play(2, clip, -1);
  // The -1 does not mean that nothing happened: the endless loop started on this channel just
  // before is ended too.
  EXPECT_EQ(device.play(2, nullptr, 0), -1);
  EXPECT_FALSE(device.isPlaying(2)) << "a silent clip stops what its channel played";
}

TEST_F(AudioDeviceTest, VirtualChannelZeroTakesTheLowestFreeSpareChannel) {
  engine::VirtualAudioDevice device;
  auto clip = device.load("Audio/tone.wav", tone_);
  ASSERT_NE(clip, nullptr);
  device.play(1, clip, -1);
  EXPECT_EQ(device.play(0, clip, 0), 41);
  EXPECT_EQ(device.play(0, clip, 0), 42);
  // Both single plays began at time 0, so channels 41 and 42 are free at exactly 250 ms.
  device.advance(kClipMs);
  EXPECT_EQ(device.play(0, clip, 0), 41) << "finished spare channels are reused";
  // The clock stands still from here on, so 41 stays busy with its single play while 42 to 64 fill
  // with endless ones. That takes all 24 spare channels.
  for (int expected = 42; expected <= 64; ++expected) EXPECT_EQ(device.play(0, clip, -1), expected);
  EXPECT_EQ(device.play(0, clip, 0), -1) << "all spare channels busy";
  EXPECT_TRUE(device.isPlaying(1));
}

TEST_F(AudioDeviceTest, SdlDeviceUnderDummyDriverPlaysAndReportsPlaying) {
  engine::SdlAudioDevice device;
  ASSERT_TRUE(device.isOpen());
  auto clip = device.load("Audio/tone.wav", tone_);
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->durationMs(), kClipMs, 0.5);
  EXPECT_EQ(device.load("Audio/garbage.wav", garbage_), nullptr);

  device.setVolume(5, 0.5f);
  // Endless, so that the isPlaying checks cannot lose a race against the clip's end.
  EXPECT_EQ(device.play(5, clip, -1), 5);
  EXPECT_TRUE(device.isPlaying(5));
  int spare = device.play(0, clip, -1);
  EXPECT_GT(spare, 40);
  EXPECT_TRUE(device.isPlaying(spare));
  device.stop(5);
  device.stop(spare);
  EXPECT_FALSE(device.isPlaying(5));
  EXPECT_FALSE(device.isPlaying(spare));
  EXPECT_EQ(device.play(41, clip, 0), -1);
}

// Samples are held within the budget, never let go while a channel plays them, and decoded again
// from the file when a let-go clip plays: no sound is lost.
TEST_F(AudioDeviceTest, SdlDeviceHoldsSamplesWithinItsBudgetButNeverThosePlaying) {
  std::vector<std::string> files;
  for (int i = 0; i < 4; ++i) {
    files.push_back((directory_ / ("tone" + std::to_string(i) + ".wav")).string());
    writeSineWav(files.back(), kClipMs);
  }
  // 32000 * 2 * 250 / 1000 is 16000 bytes a clip. The budget of one and a half clips, 24000, has
  // room for one but not for two.
  const std::size_t clipBytes = 32000 * 2 * kClipMs / 1000;  // the mixer's 32 kHz mono, 16 bits
  engine::SdlAudioDevice device(clipBytes * 3 / 2);
  ASSERT_TRUE(device.isOpen());
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  for (const std::string& file : files) clips.push_back(device.load("Audio/tone.wav", file));
  auto samplesOf = [&](size_t i) { return static_cast<engine::SdlAudioClip&>(*clips[i]).chunk(); };
  EXPECT_EQ(device.heldSamples().heldBytes(), 0u) << "loading decodes only to measure";
  // Clip 3 is decoded and then left idle, so its samples may go when the other three need room; by
  // the time those play, its chunk is null.
  EXPECT_EQ(device.play(4, clips[3], -1), 4);
  device.stop(4);

  EXPECT_EQ(device.play(1, clips[0], -1), 1);
  EXPECT_TRUE(device.isPlaying(1)) << "a let-go clip is decoded again and plays";
  EXPECT_NE(samplesOf(0), nullptr);
  EXPECT_EQ(device.play(2, clips[1], -1), 2);
  EXPECT_EQ(device.play(3, clips[2], -1), 3);
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(samplesOf(i), nullptr) << i << " plays, over the budget";
  EXPECT_EQ(samplesOf(3), nullptr);

  for (int channel = 1; channel <= 3; ++channel) device.stop(channel);
  // Starting clip 3 is what brings the total back down: with its 16000 bytes held, even one of the
  // stopped clips would exceed 24000.
  EXPECT_EQ(device.play(0, clips[3], 0), 41);
  EXPECT_LE(device.heldSamples().heldBytes(), clipBytes * 3 / 2) << "stopped clips go once another plays";
  EXPECT_NE(samplesOf(3), nullptr);
  // Clip 3 was started just above and never stopped, yet its samples must leave the count as well.
  clips.clear();
  EXPECT_EQ(device.heldSamples().heldBytes(), 0u) << "a clip's samples go with it";
}

// The layers of one loop are all decoded before the first starts, even when they do not all fit.
TEST_F(AudioDeviceTest, SdlDeviceStartsLayersTogetherWhateverItHolds) {
  // With a budget of zero no clip fits, so samples can be held only because a channel needs them.
  engine::SdlAudioDevice device(0);
  ASSERT_TRUE(device.isOpen());
  std::vector<engine::ChannelStart> starts;
  for (int channel : {2, 3, 4, 6}) {
    std::string file = (directory_ / ("layer" + std::to_string(channel) + ".wav")).string();
    writeSineWav(file, kClipMs);
    starts.push_back({channel, device.load("Audio/layer.wav", file), -1});
  }
  starts.push_back({7, nullptr, -1});
  // Channel 7 has to be sounding beforehand, or the null clip in its entry would have nothing to
  // stop.
  device.play(7, starts[0].clip, -1);
  device.playTogether(starts);
  for (int channel : {2, 3, 4, 6}) EXPECT_TRUE(device.isPlaying(channel)) << channel;
  EXPECT_FALSE(device.isPlaying(7)) << "a missing clip stops its channel";
  // Stops before the fifth entry, whose clip is null and must not be dereferenced.
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(static_cast<engine::SdlAudioClip&>(*starts[i].clip).chunk(), nullptr);
  for (int channel : {2, 3, 4, 6}) device.stop(channel);
}

TEST_F(AudioDeviceTest, SeveralDevicesShareTheOpenMixer) {
  auto first = std::make_unique<engine::SdlAudioDevice>();
  engine::VirtualAudioDevice virtualDevice;
  engine::SdlAudioDevice second;
  auto clip = first->load("Audio/tone.wav", tone_);
  first.reset();
  // The clip keeps its own hold on the mixer, and closing one device leaves the other open.
  ASSERT_TRUE(second.isOpen());
  EXPECT_EQ(second.play(9, clip, -1), 9);
  EXPECT_TRUE(second.isPlaying(9));
  EXPECT_NEAR(virtualDevice.load("Audio/tone.wav", tone_)->durationMs(), kClipMs, 0.5);
  second.stop(9);
}

TEST_F(AudioDeviceTest, VirtualDeviceDecodesEvenWhereTheConfiguredDriverCannotOpen) {
  const std::string aiff = (directory_ / "tone.aiff").string();
  writeSilentAiff(aiff, kClipMs);
  ScopedAudioDriver brokenDriver("no-such-driver");
  {
    engine::VirtualAudioDevice device;
    // An AIFF proves that real decoding works here; a WAV would not, since even an SDL device that
    // failed to open can measure one.
    auto clip = device.load("Audio/tone.aiff", aiff);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->durationMs(), kClipMs, 0.5);
  }
}

TEST_F(AudioDeviceTest, SdlDeviceWithoutSoundIsSilentButStillMeasuresWav) {
  ScopedAudioDriver brokenDriver("no-such-driver");
  {
    engine::SdlAudioDevice device;
    EXPECT_FALSE(device.isOpen());
    auto clip = device.load("Audio/tone.wav", tone_);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->durationMs(), kClipMs, 0.5);
    EXPECT_EQ(device.load("Audio/garbage.wav", garbage_), nullptr);
    EXPECT_EQ(device.play(1, clip, 0), -1);
    EXPECT_EQ(device.play(0, clip, 0), -1);
    EXPECT_FALSE(device.isPlaying(1));
    // Nothing to compare: these calls only have to return on a device that is not open.
    device.setVolume(1, 1.0f);
    device.stop(1);
  }
}

}  // namespace
