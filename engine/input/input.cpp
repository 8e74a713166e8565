#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {

void collect(const std::shared_ptr<DisplayObject>& node, Point content,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (!node->isVisible || node->isRemoved()) return;
  if (node->kind() == ObjectKind::Group) {
    const auto& children = static_cast<const Group&>(*node).children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(*it, content, out);
    // A group with its own listener takes touches on any of its children's area, below them.
  }
  if (!node->hasTouchListener() || !node->receivesTouches()) return;
  Point local = node->contentToLocal(content);
  if (node->localBounds().contains(local)) out.push_back(node);
}

template <typename E>
void prune(std::vector<E>& entries) {
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [](const E& e) { return e.removed || !e.owner.alive(); }),
      entries.end());
}

}  // namespace

std::vector<std::shared_ptr<DisplayObject>> Input::hitTest(Point content) const {
  std::vector<std::shared_ptr<DisplayObject>> hits;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
    Group* root = *it;
    if (!root) continue;
    const auto& children = root->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) collect(*child, content, hits);
  }
  return hits;
}

bool Input::touch(TouchEvent event) {
  if (event.phase == TouchPhase::Began) {
    startX_ = event.x;
    startY_ = event.y;
  }
  event.xStart = startX_;
  event.yStart = startY_;
  const InputListenerId lastWatcher = nextId_ - 1;
  for (size_t i = 0; i < touchWatchers_.size(); ++i) {
    auto& entry = touchWatchers_[i];
    if (entry.id > lastWatcher || entry.removed || !entry.owner.alive()) continue;
    auto watcher = entry.listener;
    (*watcher)(event);
  }
  prune(touchWatchers_);
  if (auto focused = focus_.lock()) {
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) focus_.reset();
    if (!focused->isRemoved()) return focused->deliverTouch(event);
  }
  for (const auto& object : hitTest({event.x, event.y})) {
    if (object->isRemoved()) continue;  // an earlier listener may have removed it
    if (object->deliverTouch(event)) return true;
  }
  const InputListenerId last = nextId_ - 1;
  bool handled = false;
  for (size_t i = 0; i < touchListeners_.size() && !handled; ++i) {
    auto& entry = touchListeners_[i];
    if (entry.id > last || entry.removed || !entry.owner.alive()) continue;
    auto listener = entry.listener;
    handled = (*listener)(event);
  }
  prune(touchListeners_);
  return handled;
}

bool Input::key(KeyEvent event) {
  const InputListenerId last = nextId_ - 1;
  for (size_t i = 0; i < keyMappers_.size(); ++i) {
    auto& entry = keyMappers_[i];
    if (entry.id > last || entry.removed || !entry.owner.alive()) continue;
    auto mapper = entry.listener;
    (*mapper)(event);
  }
  prune(keyMappers_);
  bool handled = false;
  for (size_t i = 0; i < keyListeners_.size(); ++i) {
    auto& entry = keyListeners_[i];
    if (entry.id > last || entry.removed || !entry.owner.alive()) continue;
    auto listener = entry.listener;
    if ((*listener)(event)) handled = true;
  }
  prune(keyListeners_);
  return handled;
}

InputListenerId Input::addKeyMapper(KeyMapper mapper, Owner owner) {
  InputListenerId id = nextId_++;
  keyMappers_.push_back({id, std::make_shared<KeyMapper>(std::move(mapper)), std::move(owner)});
  return id;
}

InputListenerId Input::addKeyListener(std::function<bool(const KeyEvent&)> listener, Owner owner) {
  InputListenerId id = nextId_++;
  keyListeners_.push_back(
      {id, std::make_shared<std::function<bool(const KeyEvent&)>>(std::move(listener)), std::move(owner)});
  return id;
}

InputListenerId Input::addTouchWatcher(std::function<void(const TouchEvent&)> watcher, Owner owner) {
  InputListenerId id = nextId_++;
  touchWatchers_.push_back(
      {id, std::make_shared<std::function<void(const TouchEvent&)>>(std::move(watcher)), std::move(owner)});
  return id;
}

InputListenerId Input::addTouchListener(std::function<bool(const TouchEvent&)> listener, Owner owner) {
  InputListenerId id = nextId_++;
  touchListeners_.push_back(
      {id, std::make_shared<std::function<bool(const TouchEvent&)>>(std::move(listener)), std::move(owner)});
  return id;
}

void Input::remove(InputListenerId id) {
  for (auto& entry : keyMappers_)
    if (entry.id == id) entry.removed = true;
  for (auto& entry : keyListeners_)
    if (entry.id == id) entry.removed = true;
  for (auto& entry : touchListeners_)
    if (entry.id == id) entry.removed = true;
  for (auto& entry : touchWatchers_)
    if (entry.id == id) entry.removed = true;
}

size_t Input::keyListenerCount() const {
  return static_cast<size_t>(std::count_if(keyListeners_.begin(), keyListeners_.end(),
                                           [](const auto& e) { return !e.removed && e.owner.alive(); }));
}

}  // namespace engine
