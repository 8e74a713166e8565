/*
 * One vector holds the listeners in the order added, and dispatch walks it, calling those whose
 * name matches. Removal only marks an entry; prune erases marked and ownerless ones once no
 * dispatch is running, so a listener may add, remove or dispatch from inside its own call.
 */
#include "engine/input/events.h"

#include <algorithm>

#include "engine/input/event.h"

namespace engine {

EventListenerId EventBus::add(const std::string& name, Listener listener, Owner owner) {
  EventListenerId id = nextId_++;
  listeners_.push_back(Entry{id, name, std::make_shared<Listener>(std::move(listener)), std::move(owner)});
  return id;
}

void EventBus::remove(EventListenerId id) {
  for (auto& entry : listeners_)
    if (entry.id == id) entry.removed = true;
  prune();
}

bool EventBus::dispatch(const Event& event) {
  bool handled = false;
  ++dispatching_;
  // Listeners added during a dispatch wait for the next one.
  const EventListenerId last = nextId_ - 1;
  // Walks by index because a listener may add another, and push_back can move the whole vector.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (listeners_[i].id > last || listeners_[i].removed || listeners_[i].name != event.name) continue;
    if (!listeners_[i].owner.alive()) continue;
    auto listener = listeners_[i].listener;
    if ((*listener)(event)) handled = true;
  }
  --dispatching_;
  prune();
  return handled;
}

void EventBus::prune() {
  // In a nested dispatch the inner call leaves dispatching_ at 1, so erasing waits for the
  // outermost loop, whose index it would otherwise shift.
  if (dispatching_ > 0) return;
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [](const Entry& e) { return e.removed || !e.owner.alive(); }),
                   listeners_.end());
}

size_t EventBus::count(const std::string& name) const {
  return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) {
    return e.name == name && !e.removed && e.owner.alive();
  }));
}

size_t EventBus::count() const {
  return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                           [](const Entry& e) { return !e.removed && e.owner.alive(); }));
}

}  // namespace engine
