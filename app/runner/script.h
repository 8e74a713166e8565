#pragma once
// Runs a scenario script line by line (`#` starts a comment). A failed line stops the run.
#include <istream>
#include <string>

namespace flindle {

class Scenario;

struct ScriptResult {
  bool ok = true;
  int line = 0;
  std::string error;  // "line N: why" when !ok
  bool stopped = false;  // ended by the scenario's stop request, not by a bad line
};

// Stops at the first failed line, or when the scenario asks to stop (after the line it came in).
ScriptResult runScript(Scenario& scenario, std::istream& script);
// Runs a single script line (comments and blank lines do nothing).
bool runScriptLine(Scenario& scenario, const std::string& line, std::string& error);

}  // namespace flindle
