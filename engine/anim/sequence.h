#pragma once
// Steps that follow each other, written as one list instead of nested completions: tweens, waits,
// calls and chains side by side. A sequence is a description until it is started on the engine's
// tweens and timers with an owner; each step then begins inside the completion that ended the one
// before, so a tween that follows a tween counts from where that one ended (the tweens' rule: the
// chain carries each step's leftover time and keeps its total under any frame rate). A wait counts
// from the frame that reaches it, as a timer does.
//
// A sequence stops silently, without running another step, when its owner has gone, when it is
// cancelled, or when a step cannot end (a tween whose object was removed, a branch that stopped).
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/base/lifetime.h"

namespace engine {

class SequenceRun;
struct SequenceStepState;

// What a step is handed as it begins. The step ends once everything it started here has ended;
// a step that starts nothing ends at once.
class SequenceStep {
 public:
  // A tween the step waits for; cancelled with the sequence. `options.onComplete` runs first.
  TweenId tween(const std::shared_ptr<DisplayObject>& target, std::vector<PropertyTarget> properties,
                TweenOptions options = {});
  // A wait on the timers; cancelled with the sequence.
  void wait(double ms);
  // A completion for anything that reports its end through a callback: the step waits until it
  // has run. Dropped without running, it stops the sequence there.
  std::function<void()> completion();
  // Ends this chain here: the step never ends, so no later step of the chain runs.
  void stop();

  explicit SequenceStep(std::shared_ptr<SequenceStepState> state) : state_(std::move(state)) {}

 private:
  friend class Sequence;
  std::shared_ptr<SequenceStepState> state_;
};

class SequenceHandle;

class Sequence {
 public:
  using Begin = std::function<void(SequenceStep&)>;

  // One tween of an object known now.
  Sequence& tween(std::shared_ptr<DisplayObject> target, std::vector<PropertyTarget> properties,
                  TweenOptions options = {});
  Sequence& wait(double ms);
  // A wait whose length is read when the step is reached.
  Sequence& wait(std::function<double()> ms);
  Sequence& call(std::function<void()> fn);
  // Goes on only if `holds` is true when the step is reached; otherwise the chain ends here.
  Sequence& onlyIf(std::function<bool()> holds);
  // Chains side by side; the next step begins when the last of them has ended.
  Sequence& together(std::vector<Sequence> branches);
  // A step of the caller's own, for objects and values read only when it is reached.
  Sequence& step(Begin begin);

  bool empty() const { return steps_.empty(); }
  size_t size() const { return steps_.size(); }

  // Begins the first step now; steps that end at once (calls) run before this returns.
  SequenceHandle start(Tweens& tweens, Timers& timers, Owner owner) const;

 private:
  friend class SequenceRun;
  std::vector<Begin> steps_;
};

// A started sequence, to cancel or ask about; it does not keep the sequence alive.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceRun> run) : run_(std::move(run)) {}
  // Stops the sequence: its running tweens and waits end without completing; no further step runs.
  void cancel();
  // False once it has run its last step, stopped or been cancelled, or its owner has gone.
  bool isRunning() const;

 private:
  std::weak_ptr<SequenceRun> run_;
};

}  // namespace engine
