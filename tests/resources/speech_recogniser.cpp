/*
 * Writes a grammar and a matching small dictionary into the work folder, then has pocketsphinx
 * load both with its acoustic model. A failure on the way leaves the decoder null and a reason in
 * the error text. Each later hearing runs one complete utterance through that same decoder.
 */
#include "tests/resources/speech_recogniser.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace flindle::test {
namespace {

// Words of ours the model's dictionary lacks, in its phone set.
const std::map<std::string, std::string> kMissingWords = {
    {"lunchbox", "L AH N CH B AA K S"},
    {"lunchboxes", "L AH N CH B AA K S IH Z"},
    {"compasses", "K AH M P AH S IH Z"},
};

std::map<std::string, std::string> pronunciations(const std::filesystem::path& dictionary,
                                                  const std::set<std::string>& words) {
  std::map<std::string, std::string> found;
  std::ifstream in(dictionary);
  std::string line;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string word = line.substr(0, space);
    // The first entry for a word wins; alternates spelled like "word(2)" don't match the plain
    // word.
    if (words.count(word) && !found.count(word)) found[word] = line.substr(space + 1);
  }
  // Our own pronunciations only fill gaps, so the model's entry takes precedence.
  for (const auto& [word, phones] : kMissingWords)
    if (words.count(word) && !found.count(word)) found[word] = phones;
  return found;
}

}  // namespace

SpeechRecogniser::SpeechRecogniser(const std::vector<std::string>& phrases, const std::string& work) {
  const std::filesystem::path model = POCKETSPHINX_MODEL_DIR "/en-us";
  std::set<std::string> words;
  std::ostringstream grammar;
  grammar << "#JSGF V1.0;\ngrammar catalogue;\npublic <clip> = ";
  // Phrases "one" and "two" give "one | two", and the set keeps each word once for the dictionary.
  for (size_t i = 0; i < phrases.size(); ++i) {
    grammar << (i ? " | " : "") << phrases[i];
    std::istringstream split(phrases[i]);
    for (std::string word; split >> word;) words.insert(word);
  }
  grammar << ";\n";
  const auto grammarPath = std::filesystem::path(work) / "catalogue.gram";
  const auto dictionaryPath = std::filesystem::path(work) / "catalogue.dict";
  // The temporary stream closes at the end of this statement, so the grammar is on disk before
  // ps_init reads it.
  std::ofstream(grammarPath) << grammar.str();
  const auto known = pronunciations(model / "cmudict-en-us.dict", words);
  {
    // The enclosing block closes this file before the decoder opens it.
    std::ofstream dictionary(dictionaryPath);
    for (const auto& word : words) {
      if (!known.count(word)) {
        error_ = "no pronunciation for \"" + word + "\"";
        return;
      }
      dictionary << word << ' ' << known.at(word) << '\n';
    }
  }
  err_set_logfp(nullptr);
  cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", (model / "en-us").c_str(), "-dict",
                                 dictionaryPath.c_str(), "-jsgf", grammarPath.c_str(), nullptr);
  if (!config) {
    error_ = "pocketsphinx rejected its configuration";
    return;
  }
  decoder_ = ps_init(config);
  // The decoder keeps its own reference to the configuration, so ours is released whether or not
  // ps_init succeeded.
  cmd_ln_free_r(config);
  if (!decoder_) error_ = "pocketsphinx could not load its model from " + model.string();
}

SpeechRecogniser::~SpeechRecogniser() {
  if (decoder_) ps_free(decoder_);
}

// Call only when ok() is true. Samples beyond -1..1 are clamped first, so 1.5 becomes 32767
// instead of overflowing 16 bits.
std::string SpeechRecogniser::hear(const std::vector<float>& samples) const {
  std::vector<int16> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16>(std::max(-1.0f, std::min(1.0f, samples[i])) * 32767);
  ps_start_utt(decoder_);
  // The last flag says this is the whole utterance, letting features be normalised over all of it.
  ps_process_raw(decoder_, pcm.data(), pcm.size(), FALSE, TRUE);
  ps_end_utt(decoder_);
  int32 score = 0;
  const char* heard = ps_get_hyp(decoder_, &score);
  // The decoder owns the hypothesis text, so it is copied into the returned string.
  return heard ? heard : "";
}

}  // namespace flindle::test
