#pragma once
// Per-frame callbacks, called once a frame with the frame time in milliseconds, in the order they
// were added. Removing one during a frame takes effect at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/lifetime.h"

namespace engine {

using ListenerId = std::uint64_t;

class FrameListeners {
 public:
  ListenerId add(std::function<void(double frameTimeMs)> fn, Owner owner);
  void remove(ListenerId id);
  bool contains(ListenerId id) const;
  size_t count() const;
  void run(double frameTimeMs);
  void reserve(size_t n) { listeners_.reserve(n); }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<std::function<void(double)>> fn;  // shared so a call survives the vector growing
    Owner owner;
    bool removed = false;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
