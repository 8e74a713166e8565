// What a listener hears of the mix, measured on the decoded clips: every voice at one loudness, the
// effects together one step below the voices (as the game plays them, with its fixed channel
// volumes), the music below that, so a word is never covered; and no clip that starts or stops with
// a step, which a child hears as a click or a word cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "app/game/reward.h"
#include "tests/resources/decoded_clip.h"
#include "tests/resources/loudness_meter.h"

namespace flindle::test {
namespace {

constexpr double kEffectsBelowVoices = 6;
constexpr double kMusicBelowVoices = 8;

// The volumes at which the game plays these effects; every other clip plays at 1.
const std::map<std::string, double> kChannelVolume = {
    {"wiggle", 0.25}, {"soundShortClap", 0.5}, {"crowdAmazed", 0.75}, {"applause", 0.75}};
const std::vector<std::string> kGameLayers = {"matchingDrums", "matchingBass", "matchingTriangle",
                                              "matchingInstrument"};
const std::vector<std::string> kLoops = {"introMenu",        "matchingDrums",      "matchingBass",
                                         "matchingTriangle", "matchingInstrument", "drumroll"};

std::string stemOf(const std::string& name) { return std::filesystem::path(name).stem().string(); }

std::map<std::string, std::vector<std::string>> clipsByKind() {
  std::ifstream file(std::filesystem::path(FLINDLE_SOURCE_DIR) / "assets" / "manifest.json");
  const auto manifest = nlohmann::json::parse(file);
  std::map<std::string, std::vector<std::string>> kinds;
  for (const char* kind : {"voices", "effects", "music"})
    for (const auto& entry : manifest.at(kind)) kinds[kind].push_back(entry.at("name").get<std::string>());
  return kinds;
}

// Short hits with a long tail, levelled by their loudest moment rather than their whole.
std::vector<std::string> levelledByLoudestMoment() {
  std::ifstream file(std::filesystem::path(FLINDLE_SOURCE_DIR) / "assets" / "manifest.json");
  const auto manifest = nlohmann::json::parse(file);
  std::vector<std::string> names;
  for (const auto& entry : manifest.at("effects"))
    if (entry.value("level", "") == "loudest moment") names.push_back(entry.at("name").get<std::string>());
  return names;
}

double decibels(double amplitude) { return 20 * std::log10(amplitude); }

class Levels : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mixer_.ok()) << mixer_.error(); }

  std::vector<float> decode(const std::string& name) const {
    auto samples = mixer_.decode(std::filesystem::path(FLINDLE_RESOURCE_DIR) / name);
    EXPECT_FALSE(samples.empty()) << name;
    return samples;
  }
  double loudness(const std::string& name) const {
    const auto measured = integratedLoudness(decode(name));
    EXPECT_TRUE(measured) << name << " is silent";
    return measured.value_or(-70);
  }
  double voicesMean() const {
    double sum = 0;
    for (const auto& name : kinds_.at("voices")) sum += loudness(name);
    return sum / kinds_.at("voices").size();
  }

  MonoMixer mixer_{kLoudnessRate};
  std::map<std::string, std::vector<std::string>> kinds_ = clipsByKind();
};

TEST_F(Levels, MeterReadsAFullScaleSineAtItsKnownLoudness) {
  // BS.1770's own check: a 997 Hz sine at 0 dBFS in one channel reads -3.01 LUFS.
  std::vector<float> sine(kLoudnessRate * 2);
  for (size_t i = 0; i < sine.size(); ++i) sine[i] = std::sin(2 * M_PI * 997 * i / kLoudnessRate);
  EXPECT_NEAR(*integratedLoudness(sine), -3.01, 0.05);
  std::vector<float> quiet(sine.size());
  std::transform(sine.begin(), sine.end(), quiet.begin(), [](float s) { return s * 0.1f; });
  EXPECT_NEAR(*integratedLoudness(quiet), -23.01, 0.05);
  EXPECT_FALSE(integratedLoudness(std::vector<float>(kLoudnessRate, 0.0f)));
}

TEST_F(Levels, EveryVoiceSpeaksAtOneLoudness) {
  const double mean = voicesMean();
  EXPECT_NEAR(mean, -16, 1);
  for (const auto& name : kinds_.at("voices")) EXPECT_NEAR(loudness(name), mean, 1.5) << name;
}

double channelVolume(const std::string& name) {
  const auto volume = kChannelVolume.find(stemOf(name));
  return volume == kChannelVolume.end() ? 1.0 : volume->second;
}

TEST_F(Levels, EffectsAsHeardSitTogetherBelowTheVoices) {
  const double level = voicesMean() - kEffectsBelowVoices;
  const std::vector<std::string> byMoment = levelledByLoudestMoment();
  EXPECT_EQ(byMoment, std::vector<std::string>{"Audio/drumFinish.mp3"});
  for (const auto& name : kinds_.at("effects")) {
    const bool hit = std::count(byMoment.begin(), byMoment.end(), name) > 0;
    const double measured = hit ? loudestMoment(decode(name)).value_or(-70) : loudness(name);
    EXPECT_NEAR(measured + decibels(channelVolume(name)), level, 2) << name << (hit ? " (its loudest moment)" : "");
  }
}

TEST_F(Levels, NoEffectsLoudestMomentComesNearAVoice) {
  // A hit whose tail is long can sit at the effects' level as a whole and still strike as loud as a
  // word (the drum finish did, at -16 LUFS for its loudest 400 ms). Every effect's loudest moment,
  // as heard, stays within a step of the effects' level.
  const double level = voicesMean() - kEffectsBelowVoices;
  for (const auto& name : kinds_.at("effects")) {
    const auto moment = loudestMoment(decode(name));
    ASSERT_TRUE(moment) << name;
    EXPECT_LE(*moment + decibels(channelVolume(name)), level + 3.5) << name;
  }
}

// Loudness of what plays under a voice while it speaks: each clip from its start, at its volume.
double underneath(const std::vector<std::pair<std::vector<float>, double>>& clips, size_t length) {
  std::vector<float> mix(length, 0.0f);
  for (const auto& [samples, volume] : clips)
    for (size_t i = 0; i < std::min(length, samples.size()); ++i) mix[i] += static_cast<float>(samples[i] * volume);
  return integratedLoudness(mix).value_or(-70);
}

TEST_F(Levels, EveryPraiseStandsWellAboveWhatPlaysUnderIt) {
  // The praise words start with the board's clap; "You're doing great!" with the applause and the
  // victory music. The game lowers those while the voice speaks (Reward::kUnderPraise).
  constexpr double kAbove = 8;
  const double lowered = flindle::Reward::kUnderPraise;
  struct Praise {
    const char* voice;
    std::vector<const char*> under;
  };
  const std::vector<Praise> praises = {
      {"goodJob", {"soundShortClap"}}, {"terrific", {"soundShortClap"}},
      {"excellent", {"soundShortClap"}}, {"wow", {"soundShortClap"}},
      {"great", {"soundShortClap"}}, {"youreDoingGreat", {"applause", "victoryMusic"}}};
  for (const Praise& praise : praises) {
    const auto voice = decode(std::string("Audio/") + praise.voice + ".mp3");
    std::vector<std::pair<std::vector<float>, double>> asMixed, asPlayed;
    for (const char* under : praise.under) {
      const std::string name = std::string("Audio/") + under + ".mp3";
      asMixed.emplace_back(decode(name), channelVolume(name));
      asPlayed.emplace_back(asMixed.back().first, channelVolume(name) * lowered);
    }
    const double spoken = integratedLoudness(voice).value_or(-70);
    const double before = spoken - underneath(asMixed, voice.size());
    const double after = spoken - underneath(asPlayed, voice.size());
    std::cout << praise.voice << ": " << before << " LU over what plays under it at full volume, " << after
              << " LU as the game lowers it\n";
    EXPECT_GE(after, kAbove) << praise.voice;
  }
}

TEST_F(Levels, TheFullGameMixAndTheOtherMusicSitWellBelowTheVoices) {
  const double voices = voicesMean();
  std::vector<float> mix;
  for (const auto& layer : kGameLayers) {
    const auto samples = decode("Audio/" + layer + ".mp3");
    if (mix.empty()) mix.resize(samples.size());
    ASSERT_EQ(samples.size(), mix.size()) << layer;
    for (size_t i = 0; i < mix.size(); ++i) mix[i] += samples[i];
  }
  const float peak =
      std::accumulate(mix.begin(), mix.end(), 0.0f, [](float m, float s) { return std::max(m, std::abs(s)); });
  EXPECT_LT(peak, 1.0f) << "the four layers together clip";
  const auto whole = integratedLoudness(mix);
  ASSERT_TRUE(whole);
  EXPECT_NEAR(voices - *whole, kMusicBelowVoices, 1.5) << "four-layer mix at " << *whole << " LUFS";
  for (const char* music : {"Audio/introMenu.mp3", "Audio/victoryMusic.mp3"})
    EXPECT_NEAR(voices - loudness(music), kMusicBelowVoices, 1.5) << music;
}

double loudestIn(const std::vector<float>& samples, size_t from, size_t to) {
  double loudest = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i)
    loudest = std::max(loudest, static_cast<double>(std::abs(samples[i])));
  return loudest;
}

size_t milliseconds(double ms) { return static_cast<size_t>(ms * kLoudnessRate / 1000); }

TEST_F(Levels, NoVoiceStartsOrEndsMidSound) {
  // From the first moment a word is audible (1 % of its peak) it rises as the voice rises, not in a
  // step; a word cut into its first sound ("thirteen" began at 63 % of its peak) jumps at once.
  // Likewise at the end, the last 5 ms before it falls silent are its own dying away.
  for (const auto& name : kinds_.at("voices")) {
    const auto samples = decode(name);
    if (samples.empty()) continue;
    const double peak = loudestIn(samples, 0, samples.size());
    auto audible = [&](float s) { return std::abs(s) > 0.01 * peak; };
    const size_t onset = std::find_if(samples.begin(), samples.end(), audible) - samples.begin();
    const size_t end = samples.rend() - std::find_if(samples.rbegin(), samples.rend(), audible);
    EXPECT_LT(loudestIn(samples, onset, onset + milliseconds(5)), 0.25 * peak) << name << " starts mid-sound";
    EXPECT_LT(loudestIn(samples, end - std::min(end, milliseconds(5)), end), 0.1 * peak) << name << " stops mid-sound";
    EXPECT_GT(onset, milliseconds(5)) << name << " has no quiet before the word";
  }
}

TEST_F(Levels, EffectsAndTheVictoryTuneFadeInAndOut) {
  // Loops join end to start, so only clips that play once need the fades.
  std::vector<std::string> clips = kinds_.at("effects");
  clips.push_back("Audio/victoryMusic.mp3");
  for (const auto& name : clips) {
    if (std::count(kLoops.begin(), kLoops.end(), stemOf(name))) continue;
    const auto samples = decode(name);
    if (samples.empty()) continue;
    const double peak = loudestIn(samples, 0, samples.size());
    EXPECT_LT(loudestIn(samples, 0, milliseconds(1)), 0.1 * peak) << name << " starts with a step";
    EXPECT_LT(loudestIn(samples, samples.size() - milliseconds(1), samples.size()), 0.1 * peak)
        << name << " ends with a step";
  }
}

}  // namespace
}  // namespace flindle::test
