/*
 * Converts gate destinations to names and back through one table, so both directions agree; a new
 * destination needs a row and a larger array size.
 */
#include "app/shell/gate_destination.h"

#include <array>
#include <utility>

namespace flindle {

namespace {
constexpr std::array<std::pair<GateDestination, const char*>, 5> kNames = {{
    {GateDestination::None, ""},
    {GateDestination::Promo, "promo"},
    {GateDestination::ParentsMenu, "parentsMenu"},
    {GateDestination::RateApp, "rateApp"},
    {GateDestination::PromoApp, "promoApp"},
}};
}  // namespace

std::string destinationName(GateDestination destination) {
  for (const auto& [value, name] : kNames)
    if (value == destination) return name;
  return "";
}

// Empty text matches the None row and gives None, not nullopt.
std::optional<GateDestination> destinationNamed(std::string_view name) {
  for (const auto& [value, known] : kNames)
    if (name == known) return value;
  return std::nullopt;
}

}  // namespace flindle
