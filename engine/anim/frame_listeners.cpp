/*
 * Calls the registered functions by index, so they may add or remove listeners while the pass is
 * running. Removal only marks an entry; run() erases marked and ownerless ones after its loop,
 * which keeps the indexes valid.
 */
#include "engine/anim/frame_listeners.h"

#include <algorithm>

namespace engine {

ListenerId FrameListeners::add(std::function<void(double)> fn, Owner owner) {
  ListenerId id = nextId_++;
  listeners_.push_back(Entry{id, std::make_shared<std::function<void(double)>>(std::move(fn)), std::move(owner)});
  return id;
}

void FrameListeners::remove(ListenerId id) {
  for (auto& entry : listeners_)
    if (entry.id == id) entry.removed = true;
}

// An entry whose owner has gone counts as absent even before run() erases it.
bool FrameListeners::contains(ListenerId id) const {
  for (const auto& entry : listeners_)
    if (entry.id == id) return !entry.removed && entry.owner.alive();
  return false;
}

size_t FrameListeners::count() const {
  return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                           [](const Entry& e) { return !e.removed && e.owner.alive(); }));
}

void FrameListeners::run(double frameTimeMs) {
  // Listeners added during the pass lie beyond this count and wait for the next run.
  const size_t existing = listeners_.size();
  for (size_t i = 0; i < existing; ++i) {
    if (listeners_[i].removed || !listeners_[i].owner.alive()) continue;
    auto fn = listeners_[i].fn;
    (*fn)(frameTimeMs);
  }
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Entry& e) { return e.removed || !e.owner.alive(); }),
                   listeners_.end());
}

}  // namespace engine
