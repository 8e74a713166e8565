/*
 * Fires due callbacks by searching the list again after each one, because a callback may add or
 * cancel timers. Delays count from the time of the last advance(), and cancelled entries stay in
 * the list until that method's final erase.
 */
#include "engine/anim/timers.h"

#include <algorithm>

namespace engine {

TimerId Timers::after(double delayMs, std::function<void()> fn, Owner owner) {
  return every(delayMs, 1, std::move(fn), std::move(owner));
}

TimerId Timers::every(double periodMs, int count, std::function<void()> fn, Owner owner) {
  TimerId id = nextId_++;
  double period = std::max(0.0, periodMs);
  // A negative count becomes 0, which means forever.
  timers_.push_back(Entry{id, nowMs_ + period, period, std::max(0, count), std::move(fn), std::move(owner)});
  return id;
}

void Timers::cancel(TimerId id) {
  for (auto& entry : timers_)
    if (entry.id == id) entry.cancelled = true;
}

bool Timers::isPending(TimerId id) const {
  for (const auto& entry : timers_)
    if (entry.id == id) return !entry.cancelled && entry.owner.alive();
  return false;
}

size_t Timers::pendingCount() const {
  return static_cast<size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const Entry& e) { return !e.cancelled && e.owner.alive(); }));
}

void Timers::advance(double nowMs) {
  nowMs_ = nowMs;
  // Small tolerance: a delay of exactly n frames fires on frame n despite float steps.
  const double epsilon = 1e-6;
  // Ids only rise, so a larger one belongs to a timer added during this pass.
  const TimerId lastExisting = nextId_ - 1;
  ++round_;  // a repeating timer fires at most once a frame
  for (;;) {
    Entry* next = nullptr;
    for (auto& entry : timers_) {
      if (entry.cancelled || entry.id > lastExisting || entry.lastFiredRound == round_ || entry.due > nowMs + epsilon)
        continue;
      // Equal due times fire in order of creation.
      if (!next || entry.due < next->due || (entry.due == next->due && entry.id < next->id)) next = &entry;
    }
    if (!next) break;
    next->lastFiredRound = round_;
    bool alive = next->owner.alive();
    std::function<void()> fn;
    if (next->remaining == 1 || !alive) {
      // Marked before the callback runs, so isPending() is already false inside the last firing.
      next->cancelled = true;
      if (alive) fn = std::move(next->fn);
    } else {
      if (next->remaining > 1) --next->remaining;
      // Counted from the due time, not from now, so lateness does not add up: a 100 ms timer due
      // at 100 and fired at 116 is next due at 200.
      next->due += next->period;
      fn = next->fn;
    }
    if (fn) fn();  // may add or cancel timers; `next` is not used after this
  }
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [](const Entry& e) { return e.cancelled || !e.owner.alive(); }),
      timers_.end());
}

}  // namespace engine
