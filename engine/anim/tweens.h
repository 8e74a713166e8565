#pragma once
// Tweens of display-object properties on the engine's millisecond clock. A tween reads its start
// values when its delay ends, ends silently when its object is removed or it is cancelled, and
// otherwise lands exactly on its end values and then calls its completion. A tween started by a
// completion counts from the moment the finished tween ended, not from the frame that noticed it,
// so a chain keeps its total time (40 ms then 40 ms ends at 80 ms whatever the frame rate).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/base/lifetime.h"
#include "engine/display/display_object.h"

namespace engine {

using TweenId = std::uint64_t;

struct TweenOptions {
  double time = 500;
  double delay = 0;
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
};

struct PropertyTarget {
  Property property;
  float value;
};

class Tweens {
 public:
  TweenId to(const std::shared_ptr<DisplayObject>& target, std::vector<PropertyTarget> properties,
             TweenOptions options = {});
  void cancel(TweenId id);
  // Ends every tween of this object (without completions).
  void cancelAll(const DisplayObject* target);
  // For objects placed from the screen's edges when the screen changes shape. `shift` moves the
  // property by `delta` together with the start and end of this object's tweens of it, so a slide
  // in flight goes on from where it is and lands `delta` further. `retarget` sends this object's
  // tweens of the property that end at `from` to `to` instead, and moves the object there if it
  // rests at `from`; tweens to anywhere else are left alone.
  void shift(DisplayObject& target, Property property, float delta);
  void retarget(DisplayObject& target, Property property, float from, float to);
  bool isRunning(TweenId id) const;
  size_t runningCount() const;
  void reserve(size_t n) { tweens_.reserve(n); }

  void advance(double nowMs);
  double now() const { return nowMs_; }

 private:
  struct Channel {
    Property property;
    float start;
    float end;
  };
  struct Entry {
    TweenId id;
    std::weak_ptr<DisplayObject> target;
    double startTime;  // when the delay ends
    double duration;
    Easing easing;
    std::vector<Channel> channels;
    std::function<void()> onComplete;
    bool started = false;
    bool done = false;
  };
  static void begin(Entry& entry, DisplayObject& object);
  std::vector<Entry> tweens_;
  TweenId nextId_ = 1;
  double nowMs_ = 0;
  double originMs_ = 0;  // where new tweens count from: now, or the end of the completing tween
};

}  // namespace engine
