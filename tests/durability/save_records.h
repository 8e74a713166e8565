#pragma once
// The records the save writer goes through: record n is a pure function of n, so a checker that
// reads appOpenNum from the file knows exactly what the whole file must hold. The filler member
// changes length from one record to the next, so a torn write could not pass for a whole one.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace durability {

template <class Json = nlohmann::json>
Json recordNumber(std::int64_t n) {
  return {{"enableSounds", n % 2 == 0},
          {"enableMusic", n % 3 == 0},
          {"enableVoice", true},
          {"enablePromo", n % 5 != 0},
          {"appOpenNum", n},
          {"showPopupAt", n % 7},
          {"filler", std::string(static_cast<std::size_t>((n * 7919) % 6000), static_cast<char>('a' + n % 26))}};
}

}  // namespace durability
