#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/sdl/mpg123_loop_stream.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_fixture.h"

namespace {

std::string gameAudio(const std::string& name) { return std::string(FLINDLE_RESOURCE_DIR) + "/Audio/" + name; }

class StreamedLoopTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

// A streamed loop gives, sample for sample, what the held clip plays: the same decode, and at
// every seam the last sample followed by the first, none dropped or doubled, read in pieces of
// any size the mixer asks for.
TEST_F(StreamedLoopTest, GivesTheHeldSamplesAcrossEverySeam) {
  engine::SdlMixerSession session(engine::SdlMixerSession::Driver::DummyUnlessConfigured);
  ASSERT_TRUE(session.isOpen());
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  for (const char* name : {"matchingDrums.mp3", "matchingBass.mp3", "matchingTriangle.mp3", "matchingInstrument.mp3",
                           "introMenu.mp3"}) {
    SCOPED_TRACE(name);
    Mix_Chunk* held = Mix_LoadWAV(gameAudio(name).c_str());
    ASSERT_NE(held, nullptr);
    auto stream = engine::openMpg123LoopStream(gameAudio(name), frequency, channels, held->alen / (2 * channels));
    ASSERT_NE(stream, nullptr);
    const std::size_t length = held->alen;
    std::vector<unsigned char> piece;
    std::size_t position = 0;
    const int pieceBytes[] = {2048, 2, 4096 + 6, 1000, 65536};
    for (int i = 0; position < length * 5 / 2; ++i) {
      piece.assign(pieceBytes[i % 5], 0xAA);
      stream->read(piece.data(), static_cast<int>(piece.size()));
      for (std::size_t k = 0; k < piece.size(); ++k, ++position)
        if (piece[k] != held->abuf[position % length]) {
          Mix_FreeChunk(held);
          FAIL() << "byte " << position << " differs (loop " << position / length << ", at " << position % length
                 << " of " << length << ")";
        }
    }
    Mix_FreeChunk(held);
  }
}

TEST_F(StreamedLoopTest, OpensOnlyMp3sAlreadyInTheMixersFormat) {
  testing_support::TempDir scratch{"flindle-streamed"};
  const std::string wav = scratch.path() + "/tone.wav";
  const std::string garbage = scratch.path() + "/garbage.mp3";
  std::ofstream(garbage) << "\xff\xfb this only starts like an MP3";
  {
    // Sync-word-looking noise: a WAV's own bytes must not be searched for MPEG frames.
    std::ofstream out(wav, std::ios::binary);
    out << "RIFF";
    for (int i = 0; i < 4000; ++i) out.put(static_cast<char>(i % 2 ? 0xFB : 0xFF));
  }
  EXPECT_EQ(engine::openMpg123LoopStream(wav, 32000, 1, 0), nullptr);
  EXPECT_EQ(engine::openMpg123LoopStream(garbage, 32000, 1, 0), nullptr);
  EXPECT_EQ(engine::openMpg123LoopStream(scratch.path() + "/missing.mp3", 32000, 1, 0), nullptr);
  EXPECT_EQ(engine::openMpg123LoopStream(gameAudio("matchingDrums.mp3"), 44100, 1, 0), nullptr) << "would resample";
  EXPECT_EQ(engine::openMpg123LoopStream(gameAudio("matchingDrums.mp3"), 32000, 2, 0), nullptr) << "would upmix";
  EXPECT_NE(engine::openMpg123LoopStream(gameAudio("matchingDrums.mp3"), 32000, 1, 0), nullptr);
}

// A loop's file replaced while it plays (an update, a restore) is checked again when the loop comes
// round, as at the first open: one now in another format (44.1 kHz stereo) gives silence from the
// seam on, whether it is read or skipped there, never its samples at the mixer's speed.
TEST_F(StreamedLoopTest, AFileReplacedByOneInAnotherFormatIsSilentFromTheSeam) {
  engine::SdlMixerSession session(engine::SdlMixerSession::Driver::DummyUnlessConfigured);
  ASSERT_TRUE(session.isOpen());
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  ASSERT_NE(frequency, 44100);
  testing_support::TempDir scratch{"flindle-streamed"};
  const std::string other = scratch.path() + "/other.mp3";
  testing_support::writeSineWav(scratch.path() + "/tone.wav", 1.0, 44100);
  ASSERT_EQ(std::system(("sox -q '" + scratch.path() + "/tone.wav' -r 44100 -c 2 '" + other + "'").c_str()), 0)
      << "sox with libsox-fmt-mp3";
  Mix_Chunk* held = Mix_LoadWAV(gameAudio("matchingBass.mp3").c_str());
  ASSERT_NE(held, nullptr);
  const std::size_t length = held->alen;
  for (bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped over the seam" : "read over the seam");
    const std::string loop = scratch.path() + "/loop.mp3";
    std::filesystem::copy_file(gameAudio("matchingBass.mp3"), loop, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(other, scratch.path() + "/incoming.mp3", std::filesystem::copy_options::overwrite_existing);
    auto stream = engine::openMpg123LoopStream(loop, frequency, channels, static_cast<long long>(length) / (2 * channels));
    ASSERT_NE(stream, nullptr);
    std::vector<unsigned char> first(length / 2);
    stream->read(first.data(), static_cast<int>(first.size()));
    std::filesystem::rename(scratch.path() + "/incoming.mp3", loop);
    std::vector<unsigned char> rest(length - first.size());
    if (skipped) {
      stream->skip(static_cast<int>(rest.size() + 4096));
    } else {
      stream->read(rest.data(), static_cast<int>(rest.size()));
      EXPECT_TRUE(std::equal(rest.begin(), rest.end(), held->abuf + first.size())) << "the pass under way plays out";
    }
    std::vector<unsigned char> after(length, 0xAA);
    stream->read(after.data(), static_cast<int>(after.size()));
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), static_cast<long>(after.size())) << "silence after the seam";
  }
  Mix_FreeChunk(held);
}

// A stream skipped, as a silent layer is, takes up where reading would have left it, whether the
// skip ends in the same pass of the file or passes its end: the held clip's samples from there on,
// but for the odd sample a step off (the decoder primed by a seek rounds a few samples otherwise).
TEST_F(StreamedLoopTest, SkippedBytesLeaveTheStreamWhereReadingThemWould) {
  engine::SdlMixerSession session(engine::SdlMixerSession::Driver::DummyUnlessConfigured);
  ASSERT_TRUE(session.isOpen());
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  ASSERT_EQ(format, AUDIO_S16SYS);
  for (const char* name : {"matchingBass.mp3", "matchingInstrument.mp3"}) {
    SCOPED_TRACE(name);
    Mix_Chunk* held = Mix_LoadWAV(gameAudio(name).c_str());
    ASSERT_NE(held, nullptr);
    auto stream = engine::openMpg123LoopStream(gameAudio(name), frequency, channels, held->alen / (2 * channels));
    ASSERT_NE(stream, nullptr);
    const std::size_t length = held->alen / 2, frame = static_cast<std::size_t>(channels);  // in samples
    const auto* heldSamples = reinterpret_cast<const std::int16_t*>(held->abuf);
    // Skips within a pass, none, up to near its end, past it, and over more than one whole pass.
    const std::size_t skips[] = {1024, length / 3 / frame * frame, 0, length - 5 * 2048, 2048 * 7, length + 1024 * 3};
    std::vector<std::int16_t> piece(2048);
    std::size_t position = 0, samples = 0, offByOne = 0;
    for (std::size_t skip : skips) {
      for (std::size_t done = 0; done < skip; done += 1024)
        stream->skip(static_cast<int>(2 * std::min<std::size_t>(1024, skip - done)));
      position += skip;
      for (int i = 0; i < 5; ++i) {
        stream->read(reinterpret_cast<unsigned char*>(piece.data()), static_cast<int>(2 * piece.size()));
        for (std::size_t k = 0; k < piece.size(); ++k, ++position, ++samples) {
          const int difference = std::abs(piece[k] - heldSamples[position % length]);
          ASSERT_LE(difference, 1) << "after a skip of " << skip << ", sample " << position % length << " of "
                                   << length;
          offByOne += difference;
        }
      }
    }
    EXPECT_LT(offByOne * 1000, samples) << "a sample in a thousand at most";
    Mix_FreeChunk(held);
  }
}

// What each channel's effects chain gave in each pass of the mixer, recorded from the audio thread.
struct PassRecorder {
  std::mutex mutex;
  std::condition_variable passed;
  int pass = 0;
  std::map<int, std::map<int, std::vector<unsigned char>>> byChannel;  // channel → pass → bytes

  static void countPass(int, void*, int, void* self) {
    auto* recorder = static_cast<PassRecorder*>(self);
    std::lock_guard<std::mutex> lock(recorder->mutex);
    ++recorder->pass;
    recorder->passed.notify_all();
  }
  static void record(int channel, void* buffer, int bytes, void* self) {
    auto* recorder = static_cast<PassRecorder*>(self);
    std::lock_guard<std::mutex> lock(recorder->mutex);
    auto* data = static_cast<unsigned char*>(buffer);
    auto& out = recorder->byChannel[channel][recorder->pass];
    out.insert(out.end(), data, data + bytes);
  }
  void waitForPasses(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    int until = pass + count;
    passed.wait(lock, [&] { return pass >= until; });
  }
};

// Layers started together are streamed, hold no samples, and play on the same sample: four
// channels streaming one file give the same bytes in every pass. They keep a channel's ways:
// replaced by another clip, stopped, and gone with the device.
TEST_F(StreamedLoopTest, DeviceStreamsLayersInStepAsChannels) {
  PassRecorder recorder;
  {
    engine::SdlAudioDevice device(engine::SdlAudioDevice::kHeldSamplesBytes, engine::openMpg123LoopStream);
    ASSERT_TRUE(device.isOpen());
    auto layer = device.load("Audio/matchingDrums.mp3", gameAudio("matchingDrums.mp3"));
    auto word = device.load("Audio/apple.mp3", gameAudio("apple.mp3"));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(device.play(5, word, -1), 5);
    EXPECT_EQ(device.streamedChannels(), 0) << "a short loop is held";
    device.stop(5);

    ASSERT_NE(Mix_RegisterEffect(MIX_CHANNEL_POST, PassRecorder::countPass, nullptr, &recorder), 0);
    const std::vector<int> channels = {2, 3, 4, 6};
    std::vector<engine::ChannelStart> starts;
    for (int channel : channels) starts.push_back({channel, layer, -1});
    const std::size_t heldBefore = device.heldSamples().heldBytes();
    device.playTogether(starts);
    EXPECT_EQ(device.streamedChannels(), 4);
    EXPECT_EQ(device.heldSamples().heldBytes(), heldBefore) << "nothing of a streamed layer is held";
    for (int channel : channels) {
      EXPECT_TRUE(device.isPlaying(channel));
      // After the stream's own effect, so it sees what the channel mixes.
      ASSERT_NE(Mix_RegisterEffect(channel, PassRecorder::record, nullptr, &recorder), 0);
    }
    recorder.waitForPasses(40);

    {
      std::lock_guard<std::mutex> lock(recorder.mutex);
      int first = 0;
      for (int channel : channels) first = std::max(first, recorder.byChannel[channel].begin()->first + 1);
      bool sounded = false;
      for (int pass = first; pass < recorder.pass - 1; ++pass) {
        const auto& expected = recorder.byChannel[channels[0]][pass];
        ASSERT_FALSE(expected.empty()) << pass;
        for (unsigned char byte : expected) sounded = sounded || byte != 0;
        for (int channel : channels) ASSERT_EQ(recorder.byChannel[channel][pass], expected) << "channel " << channel << ", pass " << pass;
      }
      EXPECT_TRUE(sounded) << "the streams gave the music, not the silent chunk";
    }

    // A layer silenced for a while is not decoded meanwhile, and comes back in step.
    device.setVolume(4, 0);
    recorder.waitForPasses(10);
    device.setVolume(4, 1);
    recorder.waitForPasses(1);
    int back = 0;
    {
      std::lock_guard<std::mutex> lock(recorder.mutex);
      back = recorder.pass + 1;
    }
    recorder.waitForPasses(6);
    {
      std::lock_guard<std::mutex> lock(recorder.mutex);
      for (int pass = back; pass < recorder.pass - 1; ++pass) {
        const auto& heard = recorder.byChannel[2][pass];
        const auto& silenced = recorder.byChannel[4][pass];
        ASSERT_EQ(silenced.size(), heard.size()) << "pass " << pass;
        for (std::size_t k = 0; k + 1 < heard.size(); k += 2) {
          const int a = static_cast<std::int16_t>(heard[k] | heard[k + 1] << 8);
          const int b = static_cast<std::int16_t>(silenced[k] | silenced[k + 1] << 8);
          ASSERT_LE(std::abs(a - b), 1) << "pass " << pass << ", byte " << k;
        }
      }
    }

    device.setVolume(3, 0.5f);
    EXPECT_EQ(Mix_Volume(3, -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(device.play(2, word, 0), 2);
    EXPECT_EQ(device.streamedChannels(), 3) << "a clip played on a streamed channel replaces the stream";
    device.stop(3);
    EXPECT_FALSE(device.isPlaying(3));
    EXPECT_EQ(device.streamedChannels(), 2);
    Mix_UnregisterEffect(MIX_CHANNEL_POST, PassRecorder::countPass);
  }  // the streams still playing close with the device (the sanitised run reports any left)
}

}  // namespace
