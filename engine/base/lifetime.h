#pragma once
// Ownership of callbacks: a timer, tween or listener registered with a lifetime token never runs once
// the Lifetime it came from has ended (destroyed or reset).
#include <memory>

namespace engine {

// A weak token handed to schedulers; expired means "the owner is gone, drop the callback".
using LifetimeToken = std::weak_ptr<const void>;

class Lifetime {
 public:
  Lifetime() : alive_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  LifetimeToken token() const { return alive_; }
  // Ends everything registered so far; the Lifetime stays usable for new registrations.
  void reset() { alive_ = std::make_shared<char>(0); }

 private:
  std::shared_ptr<const void> alive_;
};

// Who a callback belongs to: every registration names one, so a callback cannot outlive its owner
// by being registered without one. Made from a Lifetime or its token.
struct Owner {
  LifetimeToken token;

  Owner(const Lifetime& lifetime) : token(lifetime.token()) {}  // NOLINT: implicit by design
  Owner(LifetimeToken t) : token(std::move(t)) {}               // NOLINT
  bool alive() const { return !token.expired(); }
};

}  // namespace engine
