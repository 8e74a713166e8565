/*
 * Translates between a Screen and its text name by scanning one shared table in either direction.
 */
#include "app/shell/screen.h"

#include <array>
#include <utility>

namespace flindle {

namespace {
// A row missing here would still compile, leaving a Screen::Title entry with a null name for
// screenNamed to compare against.
constexpr std::array<std::pair<Screen, const char*>, kScreenCount> kNames = {{
    {Screen::Title, "title"},
    {Screen::Select, "select"},
    {Screen::Match, "match"},
    {Screen::Range, "range"},
    {Screen::Mode, "mode"},
    {Screen::Game, "game"},
    {Screen::ParentalGate, "parentalGate"},
    {Screen::ParentsMenu, "parentsMenu"},
    {Screen::RateMenu, "RateMenu"},
    {Screen::PromoMenu, "PromoMenu"},
}};
}  // namespace

const char* screenName(Screen screen) {
  for (const auto& [value, name] : kNames)
    if (value == screen) return name;
  return "";
}

std::optional<Screen> screenNamed(std::string_view name) {
  for (const auto& [value, known] : kNames)
    if (name == known) return value;
  // Matching is exact, case included: "RateMenu" is found, "rateMenu" is not.
  return std::nullopt;
}

}  // namespace flindle
