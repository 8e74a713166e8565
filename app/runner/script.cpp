/*
 * Reads a text script and carries out one command per line on a Scenario. runScript numbers the
 * lines and hands them to runScriptLine, which strips the comment, splits the rest into words and
 * checks their count and values before it calls the scenario. A refused line leaves its reason in
 * `error`; runScript puts the line number in front, shortens a long reason and ends the run. After
 * each line that succeeds it asks whether the scenario has to stop.
 */
#include "app/runner/script.h"

#include <charconv>
#include <climits>
#include <cfloat>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/runner/scenario.h"

namespace flindle {
namespace {

// Splits on white space with no quoting, so a name or path that contains a space cannot be given
// as one argument.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) out.push_back(word);
  return out;
}

// The whole word is a finite number (no nan, no inf, nothing after it).
bool toNumber(const std::string& text, double& out) {
  // from_chars does not depend on the locale and takes no leading plus sign, so "+5" is refused.
  // `out` changes only on success.
  const char* end = text.data() + text.size();
  double value = 0;
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// The whole word is a whole number from low to high; one out of range is refused, never wrapped.
bool toInt(const std::string& text, int low, int high, int& out) {
  // Read as a long long and compared before it is narrowed: 3000000000 parses but exceeds any int
  // `high`, and a number too big even for long long comes back as an error.
  const char* end = text.data() + text.size();
  long long value = 0;
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

// The same upper limit as --screen has; the lower one differs, being 1 for a resize and 16 there.
constexpr int kMaxScreenSide = 16384;

// A reason quoting a whole long line would bury the terminal: quoted text is cut.
constexpr std::size_t kShownBytes = 200;
std::string cut(const std::string& text) {
  if (text.size() <= kShownBytes) return text;
  // A text of 500 bytes becomes its first 200 and "... (500 bytes)".
  return text.substr(0, kShownBytes) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

bool runScriptLine(Scenario& scenario, const std::string& rawLine, std::string& error) {
  // Text after a NUL would be dropped unseen wherever a word is read as a C string.
  if (rawLine.find('\0') != std::string::npos) {
    error = "a NUL byte in the line";
    return false;
  }
  // Without a `#`, find gives npos and substr takes the whole line. The mark counts inside a word
  // as well: "tap a#b" taps "a".
  std::string line = rawLine.substr(0, rawLine.find('#'));
  auto w = words(line);
  if (w.empty()) return true;
  const std::string& verb = w[0];
  // `n` counts the arguments without the verb, hence the + 1. Each command calls this before it
  // reads w[1] or later words, which a short line does not have; it sets the error itself, so
  // callers just return false.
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
    // A float takes the point: one out of its range is refused, not turned into infinity.
    auto inFloatRange = [](double v) { return std::fabs(v) <= FLT_MAX; };
    if (!toNumber(w[1], x) || !toNumber(w[2], y) || !inFloatRange(x) || !inFloatRange(y) ||
        !engine::parseTouchPhase(w[3], phase)) {
      error = "touch wants X Y and began, moved, ended or cancelled";
      return false;
    }
    // The result is dropped: a touch that nothing handles still counts as a good line. The same
    // holds for `key` below.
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
    // "code:7" sends an empty name with code 7; any other word is sent as the name with code 0.
    if (name.rfind("code:", 0) == 0) {
      if (!toInt(name.substr(5), 0, INT_MAX, code)) {
        error = "code:N wants a whole number from 0 to " + std::to_string(INT_MAX);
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
    // Only the lower bound is checked here. Whether the alert has that many buttons is found out
    // in answerAlert.
    if (!toInt(w[1], 1, INT_MAX, index)) {
      error = "answer-alert wants a button number from 1";
      return false;
    }
    return scenario.answerAlert(index, error);
  }
  if (verb == "resize") {
    int width = 0, height = 0;
    if (!arity(2, "resize WIDTH HEIGHT")) return false;
    if (!toInt(w[1], 1, kMaxScreenSide, width) || !toInt(w[2], 1, kMaxScreenSide, height)) {
      error = "resize wants a width and a height in pixels, from 1 to " + std::to_string(kMaxScreenSide);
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
    // Compares at once and does not wait for the state, so a script has to put its own `wait`
    // before this.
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
    ++result.line;
    std::string error;
    if (!runScriptLine(scenario, line, error)) {
      result.ok = false;
      result.error = "line " + std::to_string(result.line) + ": " + cut(error);
      return result;
    }
    // Asked after the line has run, since a wait that was cut short still returns as a success. If
    // the line itself failed, that error is reported and `stopped` stays false.
    if (std::string why = scenario.stopRequest(); !why.empty()) {
      result.ok = false;
      result.stopped = true;
      result.error = "line " + std::to_string(result.line) + ": stopped by " + why;
      return result;
    }
  }
  return result;
}

}  // namespace flindle
