#pragma once
// Named events that any part of the game can listen to and dispatch, carrying JSON fields.
// Every listener of a name is called, in the order added; the result is whether any handled it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/lifetime.h"

namespace engine {

struct Event;  // engine/input/event.h: only code that makes or reads an event needs its JSON

using EventListenerId = std::uint64_t;

class EventBus {
 public:
  using Listener = std::function<bool(const Event&)>;
  EventListenerId add(const std::string& name, Listener listener, Owner owner);
  void remove(EventListenerId id);
  bool dispatch(const Event& event);
  size_t count(const std::string& name) const;
  size_t count() const;

 private:
  struct Entry {
    EventListenerId id;
    std::string name;
    std::shared_ptr<Listener> listener;
    Owner owner;
    bool removed = false;
  };
  void prune();
  std::vector<Entry> listeners_;
  EventListenerId nextId_ = 1;
  int dispatching_ = 0;
};

}  // namespace engine
