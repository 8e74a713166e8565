#pragma once
// One-shot and repeating timers on the engine's millisecond clock. A timer fires on the first frame
// at which its delay has passed; a cancelled timer, or one whose owner has gone, never fires.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/lifetime.h"

namespace engine {

using TimerId = std::uint64_t;

class Timers {
 public:
  // Runs fn once after delayMs. Returns an id for cancel(); 0 is never a valid id.
  TimerId after(double delayMs, std::function<void()> fn, Owner owner);
  // Runs fn every periodMs, `count` times (0 = until cancelled).
  TimerId every(double periodMs, int count, std::function<void()> fn, Owner owner);
  void cancel(TimerId id);
  bool isPending(TimerId id) const;
  size_t pendingCount() const;

  // Fires every timer due at nowMs, oldest due time first; timers added while firing wait for the
  // next frame.
  void advance(double nowMs);
  double now() const { return nowMs_; }
  void reserve(size_t n) { timers_.reserve(n); }

 private:
  struct Entry {
    TimerId id;
    double due;
    double period;
    int remaining;  // 0 = forever
    std::function<void()> fn;
    Owner owner;
    bool cancelled = false;
    std::uint64_t lastFiredRound = 0;
  };
  std::vector<Entry> timers_;
  TimerId nextId_ = 1;
  double nowMs_ = 0;
  std::uint64_t round_ = 0;
};

}  // namespace engine
