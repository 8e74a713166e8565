// Each clip a card, button or praise speaks must be understood on its own, by an ear that knows
// only what our voices say: pocketsphinx hears every clip, padded with half a second of silence
// either side as a child would hear it between sounds, under a grammar of every phrase of the
// catalogue, and must name the clip's own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/resources/decoded_clip.h"
#include "tests/resources/speech_recogniser.h"

namespace flindle::test {
namespace {

// Every clip is understood; a misheard clip is printed with what was heard instead.
constexpr int kAllowedMisheard = 0;

struct VoiceClip {
  std::string name;
  std::string words;  // lower case, punctuation removed
};

std::string plainWords(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'')
      out += static_cast<char>(std::tolower(c));
    else if (c == ' ' && !out.empty() && out.back() != ' ')
      out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<VoiceClip> voiceClips() {
  std::ifstream file(std::filesystem::path(FLINDLE_SOURCE_DIR) / "assets" / "manifest.json");
  const auto manifest = nlohmann::json::parse(file);
  std::vector<VoiceClip> clips;
  for (const auto& entry : manifest.at("voices"))
    clips.push_back({entry.at("name").get<std::string>(), plainWords(entry.at("text").get<std::string>())});
  return clips;
}

TEST(WordClips, AreUnderstoodByAnEarThatKnowsOnlyOurPhrases) {
  const auto clips = voiceClips();
  ASSERT_GE(clips.size(), 130u);
  std::vector<std::string> phrases;
  for (const auto& clip : clips) phrases.push_back(clip.words);
  std::sort(phrases.begin(), phrases.end());
  phrases.erase(std::unique(phrases.begin(), phrases.end()), phrases.end());

  const auto work = std::filesystem::path(testing::TempDir()) / "word-clips-ear";
  std::filesystem::create_directories(work);
  SpeechRecogniser ear(phrases, work.string());
  ASSERT_TRUE(ear.ok()) << ear.error();
  MonoMixer mixer(kRecogniserRate);
  ASSERT_TRUE(mixer.ok()) << mixer.error();

  const std::vector<float> pause(kRecogniserRate / 2, 0.0f);
  int understood = 0;
  for (const auto& clip : clips) {
    const auto samples = mixer.decode(std::filesystem::path(FLINDLE_RESOURCE_DIR) / clip.name);
    ASSERT_FALSE(samples.empty()) << clip.name;
    std::vector<float> padded = pause;
    padded.insert(padded.end(), samples.begin(), samples.end());
    padded.insert(padded.end(), pause.begin(), pause.end());
    const std::string heard = ear.hear(padded);
    if (heard == clip.words)
      ++understood;
    else
      std::cout << "misheard " << clip.name << ": \"" << clip.words << "\" as \"" << heard << "\"\n";
  }
  std::cout << understood << " of " << clips.size() << " voice clips understood\n";
  EXPECT_GE(understood, static_cast<int>(clips.size()) - kAllowedMisheard);
}

}  // namespace
}  // namespace flindle::test
