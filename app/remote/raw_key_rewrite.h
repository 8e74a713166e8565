#pragma once
// The key mappers rename a raw key for the listeners that run after them, as the platform's key
// event is one record shared by all its listeners. The engine hands every key listener the same
// event object, created non-const by the backend or the scenario driver, so writing through it is
// sound; only the mappers, which register first, do so.
#include "engine/input/key_event.h"

namespace flindle {

inline engine::KeyEvent& sharedRawKey(const engine::KeyEvent& event) { return const_cast<engine::KeyEvent&>(event); }

}  // namespace flindle
