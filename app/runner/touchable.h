#pragma once
// Finds what a tap on a named object would reach, for scripts in a window and headless alike.
#include <memory>
#include <string>

#include "engine/display/display.h"

namespace flindle {

// The topmost visible object with this name that takes touches (the overlay first), or null.
std::shared_ptr<engine::DisplayObject> findTouchable(const engine::Display& display, const std::string& name);

}  // namespace flindle
