/*
 * Holds the script's lines in memory and plays them against the engine's clock. Each call of
 * advance runs lines until a wait moves dueMs_ past the clock or none are left, so the lines
 * between two waits normally run in one call.
 */
#include "app/runner/window_script.h"

#include <cstdlib>
#include <sstream>

#include "app/runner/touchable.h"
#include "engine/core/engine.h"

namespace flindle {

WindowScript::WindowScript(std::istream& script) {
  std::string line;
  while (std::getline(script, line)) {
    line = line.substr(0, line.find('#'));
    // The \r is in the set so that blank lines with CRLF endings are dropped too.
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines_.push_back(line);
  }
}

void WindowScript::advance(engine::Engine& engine, const std::function<void(const std::string&)>& report) {
  // The small allowance keeps rounding in the clock from holding a line back for another frame.
  while (next_ < lines_.size() && engine.nowMs() + 1e-6 >= dueMs_) {
    std::istringstream in(lines_[next_++]);
    std::string verb;
    in >> verb;
    if (verb == "wait") {
      double ms = 0;
      in >> ms;
      // A late line doesn't shorten the wait: if it was due at 100 and runs at 110, wait 50 ends
      // at 160.
      dueMs_ = std::max(dueMs_, engine.nowMs()) + ms;
    } else if (verb == "tap") {
      std::string name;
      in >> name;
      auto object = findTouchable(engine.display(), name);
      if (!object) {
        report("script: nothing named " + name + " to tap");
        continue;
      }
      engine::Point centre = object->contentCenter();
      engine.touch({engine::TouchPhase::Began, centre.x, centre.y});
      engine.touch({engine::TouchPhase::Ended, centre.x, centre.y});
    } else if (verb == "touch") {
      float x = 0, y = 0;
      std::string phaseName;
      engine::TouchPhase phase;
      in >> x >> y >> phaseName;
      if (engine::parseTouchPhase(phaseName, phase)) engine.touch({phase, x, y});
    } else if (verb == "key") {
      std::string name, phase;
      in >> name >> phase;
      int code = 0;
      if (name.rfind("code:", 0) == 0) {
        code = std::atoi(name.c_str() + 5);
        name.clear();
      }
      engine.key({name, code, phase});
    }
  }
}

}  // namespace flindle
