// An objective ear: pocketsphinx's US English model, restricted to a grammar of the given phrases,
// so every clip is heard as exactly one of them (or as nothing).
#pragma once

#include <memory>
#include <string>
#include <vector>

struct ps_decoder_s;

namespace flindle::test {

constexpr int kRecogniserRate = 16000;

class SpeechRecogniser {
 public:
  // `phrases` in lower case, words separated by single spaces; `work` is a writable folder for the
  // grammar and the dictionary.
  SpeechRecogniser(const std::vector<std::string>& phrases, const std::string& work);
  ~SpeechRecogniser();
  SpeechRecogniser(const SpeechRecogniser&) = delete;
  SpeechRecogniser& operator=(const SpeechRecogniser&) = delete;

  bool ok() const { return decoder_ != nullptr; }
  const std::string& error() const { return error_; }

  // What was heard in 16 kHz mono samples, "" when nothing matched.
  std::string hear(const std::vector<float>& samples) const;

 private:
  ps_decoder_s* decoder_ = nullptr;
  std::string error_;
};

}  // namespace flindle::test
