#pragma once
// Plays a script in a window on the game's own clock, to drive the real program in benchmarks:
// `wait MS`, `tap NAME`, `touch X Y PHASE` and `key KEY PHASE` as in the headless runner. A tap
// on nothing there is skipped (reported under --verbose); other lines are ignored.
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace flindle {

class WindowScript {
 public:
  explicit WindowScript(std::istream& script);
  // Runs the lines that are due by the engine's clock; call after each step.
  void advance(engine::Engine& engine, const std::function<void(const std::string&)>& report);
  bool isFinished() const { return next_ >= lines_.size(); }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
  double dueMs_ = 0;
};

}  // namespace flindle
