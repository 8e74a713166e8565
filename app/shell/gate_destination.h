#pragma once
// Where the parental gate leads once answered: the promotion button's link, the parents menu, or
// the link of the rating or promotion offer it was opened from.
#include <optional>
#include <string>
#include <string_view>

namespace flindle {

enum class GateDestination { None, Promo, ParentsMenu, RateApp, PromoApp };

// The destination's name as the tests and diagnostics read it ("" for none).
std::string destinationName(GateDestination destination);
std::optional<GateDestination> destinationNamed(std::string_view name);

}  // namespace flindle
