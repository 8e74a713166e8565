/*
 * Turns script text into calls on a Scenario. runScript reads and numbers the lines; runScriptLine
 * cuts off the comment, splits the rest at white space and picks a branch by the first word. There
 * is no quoting, so a name or a file path can't hold a space or a #. A false return comes with
 * error set, and runScript puts the line number in front of it and stops.
 */
#include "app/runner/script.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/runner/scenario.h"

namespace flindle {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// The whole text has to be a number: for 12x the parse stops at the x and the result is false.
// Empty text needs its own test, because there the end pointer stands on the terminator as well.
bool toNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

// Base 10 throughout, so 010 is 10, and 1.5 is refused because the parse stops at the point.
bool toInt(const std::string& text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  out = static_cast<int>(value);
  return !text.empty() && *end == '\0';
}

}  // namespace

bool runScriptLine(Scenario& scenario, const std::string& rawLine, std::string& error) {
  // Without a # find gives npos, and substr then keeps the whole line.
  std::string line = rawLine.substr(0, rawLine.find('#'));
  auto w = words(line);
  if (w.empty()) return true;
  const std::string& verb = w[0];
  // n leaves out the verb, so a tap line with n = 1 has two words. Each branch calls this before
  // it reads w[1] and beyond, which keeps those indexes in range.
  auto arity = [&](size_t n, const char* usage) {
    if (w.size() == n + 1) return true;
    error = std::string("usage: ") + usage;
    return false;
  };

  if (verb == "wait") {
    double ms = 0;
    if (!arity(1, "wait MS")) return false;
    if (!toNumber(w[1], ms) || ms < 0) {
      error = "wait wants a number of milliseconds";
      return false;
    }
    scenario.waitMs(ms);
    return true;
  }
  if (verb == "tap") {
    if (!arity(1, "tap NAME")) return false;
    return scenario.tap(w[1], error);
  }
  if (verb == "touch") {
    double x = 0, y = 0;
    engine::TouchPhase phase;
    if (!arity(3, "touch X Y PHASE")) return false;
    if (!toNumber(w[1], x) || !toNumber(w[2], y) || !engine::parseTouchPhase(w[3], phase)) {
      error = "touch wants X Y and began, moved, ended or cancelled";
      return false;
    }
    // The result of touch is dropped, so this line fails only on bad arguments, while tap also
    // fails when it finds no object.
    scenario.touch(static_cast<float>(x), static_cast<float>(y), phase);
    return true;
  }
  if (verb == "key") {
    if (!arity(2, "key KEY PHASE")) return false;
    if (w[2] != "down" && w[2] != "up") {
      error = "key phase is down or up";
      return false;
    }
    std::string name = w[1];
    int code = 0;
    // rfind from position 0 tests just the start of the word. code:29 sends an empty name with
    // code 29, and a plain key name goes with code 0.
    if (name.rfind("code:", 0) == 0) {
      if (!toInt(name.substr(5), code)) {
        error = "code:N wants a whole number";
        return false;
      }
      name.clear();
    }
    scenario.key(name, code, w[2]);
    return true;
  }
  if (verb == "answer-alert") {
    int index = 0;
    if (!arity(1, "answer-alert INDEX")) return false;
    // Only numbers below 1 are stopped here; one that the alert has no button for is refused in
    // answerAlert.
    if (!toInt(w[1], index) || index < 1) {
      error = "answer-alert wants a button number from 1";
      return false;
    }
    return scenario.answerAlert(index, error);
  }
  if (verb == "resize") {
    int width = 0, height = 0;
    if (!arity(2, "resize WIDTH HEIGHT")) return false;
    if (!toInt(w[1], width) || !toInt(w[2], height) || width < 1 || height < 1 || width > 16384 || height > 16384) {
      error = "resize wants a width and a height in pixels, from 1 to 16384";
      return false;
    }
    scenario.resize(width, height);
    return true;
  }
  if (verb == "screenshot") {
    if (!arity(1, "screenshot FILE")) return false;
    return scenario.screenshot(w[1], error);
  }
  if (verb == "dump") {
    if (!arity(0, "dump")) return false;
    scenario.dump();
    return true;
  }
  if (verb == "expect-state") {
    if (!arity(1, "expect-state NAME")) return false;
    if (scenario.app().currentState() != w[1]) {
      error = "expected state " + w[1] + ", found " + scenario.app().currentState();
      return false;
    }
    return true;
  }
  error = "unknown command \"" + verb + "\"";
  return false;
}

ScriptResult runScript(Scenario& scenario, std::istream& script) {
  ScriptResult result;
  std::string line;
  while (std::getline(script, line)) {
    // Blank and comment lines count too, so the number matches the one an editor shows.
    ++result.line;
    std::string error;
    if (!runScriptLine(scenario, line, error)) {
      result.ok = false;
      result.error = "line " + std::to_string(result.line) + ": " + error;
      return result;
    }
  }
  return result;
}

}  // namespace flindle
