#pragma once
// The name the remote's cursor ring carries on the offers, the gate and alerts, so that a dump
// (and a test reading it) shows where keys have put it.

namespace flindle {

inline constexpr const char* kKeyCursorName = "keyCursor";

}  // namespace flindle
