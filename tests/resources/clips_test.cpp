// Every clip is decoded the way the game loads it (SDL2_mixer chunks) and checked for what a listener
// would notice: it plays at all, it is not silent or clipped, its length suits its kind, and the four
// game-music layers stay in step because they decode to exactly the same length.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kAudio = std::filesystem::path(FLINDLE_RESOURCE_DIR) / "Audio";
constexpr int kRate = 44100;
constexpr int kChannels = 2;

enum class Kind { Voice, Effect, Music };

const std::set<std::string> kEffects = {
    "click", "flip",           "corner",      "pop",      "pop1",     "pop2",       "pop3",   "wiggle",
    "shake", "soundShortClap", "crowdAmazed", "applause", "drumroll", "drumFinish", "xyloUp", "bwip"};
const std::vector<std::string> kLayers = {"matchingDrums", "matchingBass", "matchingTriangle", "matchingInstrument"};
const std::set<std::string> kMusic = {"introMenu",    "victoryMusic",     "matchingDrums",
                                      "matchingBass", "matchingTriangle", "matchingInstrument"};

Kind KindOf(const std::string& stem) {
  if (kMusic.count(stem)) return Kind::Music;
  if (kEffects.count(stem)) return Kind::Effect;
  return Kind::Voice;
}

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

struct Level {
  double seconds = 0;
  double peak = 0;  // 0..1
  double rms = 0;   // 0..1, over the whole clip
};

Level Measure(const Mix_Chunk& chunk) {
  const auto* samples = reinterpret_cast<const Sint16*>(chunk.abuf);
  const size_t count = chunk.alen / sizeof(Sint16);
  double sum = 0, peak = 0;
  for (size_t i = 0; i < count; ++i) {
    const double v = samples[i] / 32768.0;
    sum += v * v;
    peak = std::max(peak, std::abs(v));
  }
  Level level;
  level.seconds = static_cast<double>(count) / (kRate * kChannels);
  level.peak = peak;
  level.rms = count ? std::sqrt(sum / count) : 0;
  return level;
}

double Decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

class Clips : public testing::Test {
 protected:
  void SetUp() override {
    // Decoding needs no sound card: fall back to the dummy driver unless one was chosen.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(channels, kChannels);
    ASSERT_EQ(format, AUDIO_S16SYS);
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }

  static Chunk Load(const std::filesystem::path& path) { return Chunk(Mix_LoadWAV(path.c_str())); }
};

TEST_F(Clips, EveryClipDecodesIsAudibleAndLastsRightForItsKind) {
  ASSERT_TRUE(std::filesystem::is_directory(kAudio)) << kAudio;
  std::map<Kind, int> seen;
  for (const auto& entry : std::filesystem::directory_iterator(kAudio)) {
    const auto path = entry.path();
    const std::string stem = path.stem().string();
    Chunk chunk = Load(path);
    ASSERT_TRUE(chunk) << path << ": " << Mix_GetError();
    const Level level = Measure(*chunk);
    const Kind kind = KindOf(stem);
    ++seen[kind];
    EXPECT_GT(Decibels(level.peak), -20) << stem << " is (nearly) silent";
    EXPECT_LT(level.peak, 0.999) << stem << " clips";
    switch (kind) {
      case Kind::Voice:
        EXPECT_GE(level.seconds, 0.2) << stem;
        EXPECT_LE(level.seconds, 7.0) << stem;
        // voices are levelled to one loudness, so no word is much louder or quieter than the rest
        EXPECT_NEAR(Decibels(level.rms), -17, 5) << stem;
        break;
      case Kind::Effect:
        EXPECT_GE(level.seconds, 0.03) << stem;
        EXPECT_LE(level.seconds, 5.0) << stem;
        break;
      case Kind::Music:
        EXPECT_GE(level.seconds, 4.0) << stem;
        EXPECT_LE(level.seconds, 60.0) << stem;
        break;
    }
  }
  EXPECT_EQ(seen[Kind::Effect], static_cast<int>(kEffects.size())) << "an effect is missing";
  EXPECT_EQ(seen[Kind::Music], static_cast<int>(kMusic.size())) << "a music clip is missing";
  EXPECT_GE(seen[Kind::Voice], 20) << "the number words alone are twenty clips";
}

TEST_F(Clips, NumberWordsOneToTwentyExist) {
  const char* words[] = {"one",     "two",     "three",     "four",     "five",     "six",      "seven",
                         "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen",
                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  for (const char* word : words) EXPECT_TRUE(Load(kAudio / (std::string(word) + ".mp3"))) << word;
}

TEST_F(Clips, GameMusicLayersDecodeToTheSameLengthAndStartAtOnce) {
  std::vector<Uint32> lengths;
  for (const auto& layer : kLayers) {
    Chunk chunk = Load(kAudio / (layer + ".mp3"));
    ASSERT_TRUE(chunk) << layer << ": " << Mix_GetError();
    lengths.push_back(chunk->alen);
    // An encoder's leading silence would be a gap at every turn of the loop.
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    const size_t lead = kRate * kChannels / 100;  // the first 10 ms
    Sint16 loudest = 0;
    for (size_t i = 0; i < lead; ++i) loudest = std::max<Sint16>(loudest, std::abs(samples[i]));
    EXPECT_GT(loudest, 30) << layer << " starts with a gap";
  }
  for (size_t i = 1; i < lengths.size(); ++i)
    EXPECT_EQ(lengths[i], lengths[0]) << kLayers[i] << " differs in length from " << kLayers[0];
}

}  // namespace
