#include "app/runner/stop_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace flindle {
namespace {

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

}  // namespace

StopSignals::StopSignals() {
  sigset_t set = stopSet();
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
  fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

// The signals stay blocked: unblocking one more that came meanwhile would end the process by it,
// in place of the runner's own exit status.
StopSignals::~StopSignals() {
  if (fd_ >= 0) ::close(fd_);
}

const std::string& StopSignals::received() {
  if (number_ != 0 || fd_ < 0) return name_;
  signalfd_siginfo info{};
  if (::read(fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return name_;
  number_ = static_cast<int>(info.ssi_signo);
  name_ = number_ == SIGINT ? "SIGINT" : "SIGTERM";
  return name_;
}

}  // namespace flindle
