#pragma once
// The gate's digits as the parent reads them: each digit spelled out in capitals.
#include <array>
#include <string>

namespace flindle {

// Entry d − 1 for the digits 1 to 9, the last entry for 0.
inline const std::array<const char*, 10> kGateWords = {"ONE", "TWO",   "THREE", "FOUR", "FIVE",
                                                       "SIX", "SEVEN", "EIGHT", "NINE", "ZERO"};

inline const char* gateWord(int digit) { return kGateWords[static_cast<size_t>(digit == 0 ? 9 : digit - 1)]; }

// The words of the digits in order, separated by single spaces.
template <typename Digits>
std::string gateWordsLine(const Digits& digits) {
  std::string line;
  for (int digit : digits) {
    if (!line.empty()) line += ' ';
    line += gateWord(digit);
  }
  return line;
}

}  // namespace flindle
