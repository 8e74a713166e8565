/*
 * Routes touches and keys to listeners and keeps the lists they are registered in. A touch takes
 * its starting point, passes the watchers, then goes to the focused object alone or, failing that,
 * down the hit list to the global listeners. A key passes the mappers and then the listeners. The
 * four lists draw their ids from one counter, and removal only marks an entry, so a list can
 * change while it is being delivered to.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {

// Appends the node's hits front to back: children last to first, each before its parent. A hidden
// or removed node hides its whole subtree, while a group that takes no touches itself still offers
// its children.
void collect(const std::shared_ptr<DisplayObject>& node, Point content,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (!node->isVisible || node->isRemoved()) return;
  if (node->kind() == ObjectKind::Group) {
    const auto& children = static_cast<const Group&>(*node).children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(*it, content, out);
    // A group with its own listener takes touches on any of its children's area, below them.
  }
  if (!node->hasTouchListener() || !node->receivesTouches()) return;
  // The point is brought into the node's own space, where its local bounds are given.
  Point local = node->contentToLocal(content);
  if (node->localBounds().contains(local)) out.push_back(node);
}

template <typename E>
void prune(std::vector<E>& entries) {
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [](const E& e) { return e.removed || !e.owner.alive(); }),
      entries.end());
}

enum class Until { Everyone, FirstTaker };

// Calls each entry that was live when the delivery began (one added meanwhile waits for the next
// delivery), by index because a call may add entries; then drops the removed ones. Returns whether
// a call took the event.
template <typename E, typename Call>
bool callLive(std::vector<E>& entries, InputListenerId last, Until until, Call call) {
  // Ids only grow, so `last` marks the start of the delivery: with `last` 3, a listener added by a
  // call gets id 4 and is skipped.
  bool taken = false;
  for (size_t i = 0; i < entries.size() && !(taken && until == Until::FirstTaker); ++i) {
    const E& entry = entries[i];
    if (entry.id > last || entry.removed || !entry.owner.alive()) continue;
    auto listener = entry.listener;  // kept alive while it runs, even if it removes itself
    if (call(*listener)) taken = true;
  }
  prune(entries);
  return taken;
}

}  // namespace

std::vector<std::shared_ptr<DisplayObject>> Input::hitTest(Point content) const {
  // Holding shared pointers keeps each hit alive while earlier listeners change the tree. The
  // roots themselves are never hits.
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
  callLive(touchWatchers_, nextId_ - 1, Until::Everyone, [&](const auto& watcher) {
    watcher(event);
    return false;
  });
  if (auto focused = focus_.lock()) {
    // Focus is cleared before delivery, so a focus that the listener sets while handling the end
    // of this touch survives.
    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) focus_.reset();
    // The focused object's answer is final: even when it is false, nothing beneath is tried. A
    // removed object lets the touch fall through to the hit test.
    if (!focused->isRemoved()) return focused->deliverTouch(event);
  }
  for (const auto& object : hitTest({event.x, event.y})) {
    if (object->isRemoved()) continue;  // an earlier listener may have removed it
    if (object->deliverTouch(event)) return true;
  }
  return callLive(touchListeners_, nextId_ - 1, Until::FirstTaker,
                  [&](const auto& listener) { return listener(event); });
}

bool Input::key(KeyEvent event) {
  // Read before the mappers run, so a key listener that a mapper adds waits for the next key.
  const InputListenerId last = nextId_ - 1;
  callLive(keyMappers_, last, Until::Everyone, [&](const auto& mapper) {
    mapper(event);
    return false;
  });
  return callLive(keyListeners_, last, Until::Everyone, [&](const auto& listener) { return listener(event); });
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
  // An id lives in at most one list, and an unknown one changes nothing. Erasing here would shift
  // the indices of a delivery under way.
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
  // Removed or ownerless entries stay in the list until the next key prunes it, so its size could
  // be too high.
  return static_cast<size_t>(std::count_if(keyListeners_.begin(), keyListeners_.end(),
                                           [](const auto& e) { return !e.removed && e.owner.alive(); }));
}

}  // namespace engine
