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

// True when the callback may run: no owner was given, or the owner is still alive.
inline bool isAlive(const LifetimeToken& token, bool hadOwner) { return !hadOwner || !token.expired(); }

// Registration helpers keep "had an owner" alongside the token, since an empty weak_ptr and an
// expired one look the same.
struct Owner {
  LifetimeToken token;
  bool present = false;

  Owner() = default;
  Owner(const Lifetime& lifetime) : token(lifetime.token()), present(true) {}  // NOLINT: implicit by design
  Owner(LifetimeToken t) : token(std::move(t)), present(true) {}               // NOLINT
  bool alive() const { return !present || !token.expired(); }
};

}  // namespace engine
