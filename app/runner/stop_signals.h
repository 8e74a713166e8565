#pragma once
// SIGTERM and SIGINT as requests to stop the headless runner between frames. They are blocked in
// the creating thread and in every thread started after it (so make this first, before the app
// starts any), and read from a signalfd: no handler, nothing global. They stay blocked afterwards.
#include <string>

namespace flindle {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that came ("SIGTERM", "SIGINT"), or empty; once one has come it stays the answer.
  const std::string& received();
  int number() const { return number_; }

 private:
  int fd_ = -1;
  int number_ = 0;
  std::string name_;
};

}  // namespace flindle
