#pragma once
// The end of a launch's start-up: the first frame on which its first screen (the title, or the
// promotion offer a fresh install shows over it) is up and takes input. Benchmarks time launches
// to it.
#include "app/shell/screen_director.h"

namespace flindle {

class FirstScreenWatch {
 public:
  // True on one call only: the first that finds that screen up with input open.
  bool justSettled(const ScreenDirector& director);

 private:
  bool settled_ = false;
};

}  // namespace flindle
