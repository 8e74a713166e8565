#pragma once
// Delivers touches to the topmost object under the point that has a touch listener; an event the
// listener does not handle goes at once to the objects beneath, then to the global touch
// listeners. A raw key first passes the key mappers, in the order they were added, each of which
// may rename it; then it goes to every key listener; the result says whether any handled it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/touch_event.h"
#include "engine/input/key_event.h"

namespace engine {

using InputListenerId = std::uint64_t;

class Input {
 public:
  // The roots are searched topmost first: the last root given is on top.
  void setRoots(std::vector<Group*> roots) { roots_ = std::move(roots); }

  bool touch(TouchEvent event);
  bool key(KeyEvent event);

  // A mapper rewrites the key (its name, phase) that later mappers and every listener see.
  using KeyMapper = std::function<void(KeyEvent&)>;
  InputListenerId addKeyMapper(KeyMapper mapper, Owner owner);
  InputListenerId addKeyListener(std::function<bool(const KeyEvent&)> listener, Owner owner);
  InputListenerId addTouchListener(std::function<bool(const TouchEvent&)> listener, Owner owner);
  // A watcher sees every touch before any object does, and cannot take it.
  InputListenerId addTouchWatcher(std::function<void(const TouchEvent&)> watcher, Owner owner);
  void remove(InputListenerId id);
  size_t keyListenerCount() const;

  // Sends the rest of a touch to one object whatever lies under the finger (until it ends or the
  // object goes away); nullptr to release.
  void setFocus(const std::shared_ptr<DisplayObject>& object) { focus_ = object; }

  // Objects under a content point that can take touches, topmost first.
  std::vector<std::shared_ptr<DisplayObject>> hitTest(Point content) const;

 private:
  template <typename F>
  struct Entry {
    InputListenerId id;
    std::shared_ptr<F> listener;
    Owner owner;
    bool removed = false;
  };
  std::vector<Group*> roots_;
  std::vector<Entry<KeyMapper>> keyMappers_;
  std::vector<Entry<std::function<bool(const KeyEvent&)>>> keyListeners_;
  std::vector<Entry<std::function<bool(const TouchEvent&)>>> touchListeners_;
  std::vector<Entry<std::function<void(const TouchEvent&)>>> touchWatchers_;
  std::weak_ptr<DisplayObject> focus_;
  InputListenerId nextId_ = 1;
  float startX_ = 0, startY_ = 0;
};

}  // namespace engine
