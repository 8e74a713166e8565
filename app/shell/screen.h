#pragma once
// The screens the child moves between. Their names are the states the runner prints and the
// tests read; inside the program a screen is this enum, so a misspelt state does not compile.
#include <cstddef>
#include <optional>
#include <string_view>

namespace flindle {

enum class Screen { Title, Select, Match, Range, Mode, Game, ParentalGate, ParentsMenu, RateMenu, PromoMenu };
inline constexpr size_t kScreenCount = 10;

const char* screenName(Screen screen);
std::optional<Screen> screenNamed(std::string_view name);

}  // namespace flindle
