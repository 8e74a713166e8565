#pragma once
// Command-line options of the program, shared by the window and the headless runner.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/screen.h"

namespace flindle {

struct RunOptions {
  bool headless = false;
  std::string scriptPath;
  std::string edition;
  std::optional<std::string> bundleID;
  std::optional<std::string> deviceModel;
  std::optional<std::string> platformName;
  bool simulator = false;
  std::optional<std::string> country;
  int screenWidth = 1024, screenHeight = 768;
  bool screenGiven = false;
  float screenMmWidth = 0, screenMmHeight = 0;  // the screen's size on the glass, when told
  int windowWidth = 0, windowHeight = 0;
  bool fullscreen = false;
  std::string documentsDirectory;
  std::string resourceDirectory;
  std::optional<std::int64_t> clockStart;
  bool verbose = false;
  double quitAfterMs = 0;                  // window mode: close after this much game time (smoke tests)
  std::vector<Screen> quitOnStates;         // window mode: close once one of these is up and takes input
  std::string renderDriver;                // window mode: an SDL render driver by name, instead of the automatic choice
  std::string frameStatsPath;              // window mode: where to write what the run drew, as JSON, on closing
  std::optional<std::string> promoServer;  // "https://host[:port]"; headless runs are offline without it
  std::optional<std::string> caFile;       // CA bundle that vouches for the promotion server
};

// Parses argv; on a bad option returns nothing and sets error.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();

}  // namespace flindle
