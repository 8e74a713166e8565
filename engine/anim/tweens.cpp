/*
 * Animates object properties through entries that hold only weak references to their targets. to()
 * records an entry, begin() reads the start values once any delay is over, and advance() sets the
 * eased values and runs the completion of a tween that has ended. Ending or cancelling just sets
 * `done`; the erase waits for the end of advance(), so a completion may start or cancel tweens
 * during the pass.
 */
#include "engine/anim/tweens.h"

#include <algorithm>
#include <cmath>

namespace engine {

TweenId Tweens::to(const std::shared_ptr<DisplayObject>& target, std::vector<PropertyTarget> properties,
                   TweenOptions options) {
  // 0 means no tween was made; real ids start at 1.
  if (!target || target->isRemoved()) return 0;
  Entry entry;
  entry.id = nextId_++;
  entry.target = target;
  entry.startTime = originMs_ + std::max(0.0, options.delay);
  entry.duration = std::max(0.0, options.time);
  entry.easing = options.easing;
  entry.onComplete = std::move(options.onComplete);
  for (const auto& p : properties) entry.channels.push_back({p.property, 0, p.value});
  // Without a delay the start values are read now, so changing the object before the next frame
  // does not alter where the tween starts.
  if (options.delay <= 0) begin(entry, *target);
  tweens_.push_back(std::move(entry));
  return tweens_.back().id;
}

void Tweens::begin(Entry& entry, DisplayObject& object) {
  for (auto& channel : entry.channels) channel.start = object.get(channel.property);
  entry.started = true;
}

void Tweens::cancel(TweenId id) {
  for (auto& entry : tweens_)
    if (entry.id == id) entry.done = true;
}

void Tweens::cancelAll(const DisplayObject* target) {
  for (auto& entry : tweens_) {
    auto object = entry.target.lock();
    if (!object || object.get() == target) entry.done = true;
  }
}

namespace {

// The tolerance grows with b: 0.001 up to a size of 1, but 0.5 at 500.
bool sameValue(float a, float b) { return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(b)); }

}  // namespace

void Tweens::shift(DisplayObject& target, Property property, float delta) {
  target.set(property, target.get(property) + delta);
  for (auto& entry : tweens_) {
    if (entry.done || entry.target.lock().get() != &target) continue;
    for (auto& channel : entry.channels) {
      if (channel.property != property) continue;
      // One not yet begun reads its start from the object, already moved.
      if (entry.started) channel.start += delta;
      channel.end += delta;
    }
  }
}

void Tweens::retarget(DisplayObject& target, Property property, float from, float to) {
  bool moving = false;
  for (auto& entry : tweens_) {
    if (entry.done || entry.target.lock().get() != &target) continue;
    for (auto& channel : entry.channels) {
      if (channel.property != property) continue;
      moving = moving || entry.started;
      if (sameValue(channel.end, from)) channel.end = to;
    }
  }
  // An object in flight may merely be passing `from`, so it is left to its tween. One whose tweens
  // are all still delayed counts as resting and is moved.
  if (!moving && sameValue(target.get(property), from)) target.set(property, to);
}

bool Tweens::isRunning(TweenId id) const {
  for (const auto& entry : tweens_)
    if (entry.id == id) {
      auto object = entry.target.lock();
      return !entry.done && object && !object->isRemoved();
    }
  return false;
}

size_t Tweens::runningCount() const {
  size_t count = 0;
  for (const auto& entry : tweens_) {
    auto object = entry.target.lock();
    if (!entry.done && object && !object->isRemoved()) ++count;
  }
  return count;
}

void Tweens::advance(double nowMs) {
  nowMs_ = nowMs;
  originMs_ = nowMs;
  const double epsilon = 1e-6;
  // Tweens created during this pass (by completions) start counting from now, next frame.
  const size_t existing = tweens_.size();
  for (size_t i = 0; i < existing && i < tweens_.size(); ++i) {
    Entry& entry = tweens_[i];
    if (entry.done) continue;
    auto object = entry.target.lock();
    if (!object || object->isRemoved()) {
      entry.done = true;
      continue;
    }
    if (nowMs + epsilon < entry.startTime) continue;
    if (!entry.started) begin(entry, *object);
    double elapsed = nowMs - entry.startTime;
    // A duration of 0 finishes here on its first pass, and ease() is skipped so the end value is
    // set exactly.
    bool finished = elapsed + epsilon >= entry.duration;
    for (const auto& channel : entry.channels)
      object->set(channel.property,
                  finished ? channel.end
                           : ease(entry.easing, elapsed, entry.duration, channel.start, channel.end - channel.start));
    if (finished) {
      entry.done = true;
      // Moved out of the entry so that the function stays valid if the vector reallocates while it
      // runs.
      auto onComplete = std::move(entry.onComplete);
      // `entry` may move if the completion starts a tween; it is not touched afterwards.
      originMs_ = entry.startTime + entry.duration;
      if (onComplete && !object->isRemoved()) onComplete();
      originMs_ = nowMs;
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Entry& e) { return e.done; }), tweens_.end());
}

}  // namespace engine
