/*
 * Walks lists of steps, beginning each one when the step before has no outstanding part left.
 * advance hands a step a fresh state, tweens, waits and completions add to its count, and release
 * takes one off and calls advance again at zero. The chains of one start share a SequenceRun,
 * which holds the ids to cancel. Pending callbacks own the chain and the run, so dropping them
 * ends the sequence.
 */
#include "engine/anim/sequence.h"

#include <algorithm>

namespace engine {

// One started sequence: what its steps have running, so a cancel can end them. Kept alive only by
// the callbacks still waiting to continue it.
class SequenceRun {
 public:
  SequenceRun(Tweens& tweens, Timers& timers, Owner owner) : tweens(tweens), timers(timers), owner(std::move(owner)) {}

  bool going() const { return !cancelled && owner.alive(); }
  void cancel() {
    cancelled = true;
    for (TweenId id : tweenIds) tweens.cancel(id);
    for (TimerId id : timerIds) timers.cancel(id);
    tweenIds.clear();
    timerIds.clear();
  }
  static void forget(std::vector<std::uint64_t>& ids, std::uint64_t id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  }

  Tweens& tweens;
  Timers& timers;
  Owner owner;
  bool cancelled = false;
  std::vector<TweenId> tweenIds;
  std::vector<TimerId> timerIds;
};

namespace {

// A list of steps walked one after another; a branch of `together` is one too.
struct Chain {
  std::shared_ptr<SequenceRun> run;
  std::vector<Sequence::Begin> steps;
  size_t next = 0;
  std::function<void()> onEnd;
};

void advance(const std::shared_ptr<Chain>& chain);

}  // namespace

struct SequenceStepState {
  std::shared_ptr<Chain> chain;
  int outstanding = 1;  // held by the step's own begin until it returns
};

namespace {

// One outstanding part of a step has ended; the last one moves the chain on.
void release(const std::shared_ptr<SequenceStepState>& step) {
  // For a step with one tween the count goes from 1 to 2 in tween(), back to 1 when the step
  // returns, and to 0 when the tween completes, which moves the chain on.
  if (--step->outstanding > 0 || !step->chain->run->going()) return;
  advance(step->chain);
}

void advance(const std::shared_ptr<Chain>& chain) {
  if (!chain->run->going()) return;
  if (chain->next == chain->steps.size()) {
    if (auto onEnd = std::move(chain->onEnd)) onEnd();
    return;
  }
  auto step = std::make_shared<SequenceStepState>();
  step->chain = chain;
  SequenceStep handed(step);
  chain->steps[chain->next++](handed);
  release(step);
}

}  // namespace

// Copies of the returned function share one inner pointer, so a call through one copy empties it
// for the others.
std::function<void()> SequenceStep::completion() {
  ++state_->outstanding;
  // Runs at most once: a second call must not end a later step.
  auto step = std::make_shared<std::shared_ptr<SequenceStepState>>(state_);
  return [step] {
    if (!*step) return;
    std::shared_ptr<SequenceStepState> ending = std::move(*step);
    release(ending);
  };
}

// Adds a hold that nothing releases, so the count cannot reach 0. In a branch, onEnd then never
// runs and the step around it does not end either.
void SequenceStep::stop() { ++state_->outstanding; }

TweenId SequenceStep::tween(const std::shared_ptr<DisplayObject>& target, std::vector<PropertyTarget> properties,
                            TweenOptions options) {
  const std::shared_ptr<SequenceRun>& run = state_->chain->run;
  // The callback is built before to() returns the id, so it reads the id through this shared slot.
  auto id = std::make_shared<TweenId>(0);
  options.onComplete = [run, id, first = std::move(options.onComplete), done = completion()] {
    SequenceRun::forget(run->tweenIds, *id);
    if (!run->going()) return;
    // This may cancel the sequence; release asks going() again, so done() then starts nothing.
    if (first) first();
    done();
  };
  *id = run->tweens.to(target, std::move(properties), std::move(options));
  if (*id != 0) run->tweenIds.push_back(*id);
  return *id;
}

void SequenceStep::wait(double ms) {
  const std::shared_ptr<SequenceRun>& run = state_->chain->run;
  auto id = std::make_shared<TimerId>(0);
  *id = run->timers.after(
      ms,
      [run, id, done = completion()] {
        SequenceRun::forget(run->timerIds, *id);
        done();
      },
      run->owner);
  run->timerIds.push_back(*id);
}

// The stored step passes copies, so the same sequence can be started more than once.
Sequence& Sequence::tween(std::shared_ptr<DisplayObject> target, std::vector<PropertyTarget> properties,
                          TweenOptions options) {
  return step([target = std::move(target), properties = std::move(properties),
               options = std::move(options)](SequenceStep& step) { step.tween(target, properties, options); });
}

Sequence& Sequence::wait(double ms) {
  return step([ms](SequenceStep& step) { step.wait(ms); });
}

Sequence& Sequence::wait(std::function<double()> ms) {
  return step([ms = std::move(ms)](SequenceStep& step) { step.wait(ms()); });
}

Sequence& Sequence::call(std::function<void()> fn) {
  return step([fn = std::move(fn)](SequenceStep&) { fn(); });
}

Sequence& Sequence::onlyIf(std::function<bool()> holds) {
  return step([holds = std::move(holds)](SequenceStep& step) {
    if (!holds()) step.stop();
  });
}

Sequence& Sequence::together(std::vector<Sequence> branches) {
  return step([branches = std::move(branches)](SequenceStep& step) {
    const std::shared_ptr<SequenceRun>& run = step.state_->chain->run;
    for (const Sequence& branch : branches) {
      auto chain = std::make_shared<Chain>();
      chain->run = run;
      chain->steps = branch.steps_;
      // Set before advance, because a branch may end inside it. Two branches that end at once take
      // the count through 1, 2, 1, 2, 1; the step's own hold keeps it above 0 until the last has
      // started.
      chain->onEnd = step.completion();
      advance(chain);
    }
  });
}

Sequence& Sequence::step(Begin begin) {
  steps_.push_back(std::move(begin));
  return *this;
}

SequenceHandle Sequence::start(Tweens& tweens, Timers& timers, Owner owner) const {
  auto chain = std::make_shared<Chain>();
  chain->run = std::make_shared<SequenceRun>(tweens, timers, std::move(owner));
  // A copy, so steps added to the sequence later do not reach this run.
  chain->steps = steps_;
  SequenceHandle handle(chain->run);
  advance(chain);
  return handle;
}

void SequenceHandle::cancel() {
  // The lock keeps the run alive through its own cancel, even if the callbacks dropped there were
  // its last owners.
  if (auto run = run_.lock()) run->cancel();
}

bool SequenceHandle::isRunning() const {
  auto run = run_.lock();
  return run && run->going();
}

}  // namespace engine
