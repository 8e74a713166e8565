// The program: a window on the desktop, or the headless runner for scripts and tests.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/root/app.h"
#include "app/runner/first_screen_watch.h"
#include "app/runner/run_options.h"
#include "app/runner/scenario.h"
#include "app/runner/script.h"
#include "app/runner/stop_signals.h"
#include "app/runner/window_script.h"
#include "engine/backend/sdl/heap_policy.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/net/network_options.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"

#ifndef FLINDLE_EDITION
#define FLINDLE_EDITION "Google Play"
#endif

namespace {

std::string executableDirectory(const char* argv0) {
  std::error_code error;
  // The link names the running binary whatever the working directory or the way it was started;
  // argv0 is the fallback and, if relative, is resolved against the working directory.
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv0, error);
  return self.parent_path().string();
}

// Beside the program in a build tree; under share/ of the prefix once installed (bin/flindle).
std::string defaultResourceDirectory(const char* argv0) {
  const std::filesystem::path programDirectory = executableDirectory(argv0);
  const std::filesystem::path beside = programDirectory / "resources";
  std::error_code error;
  if (std::filesystem::is_directory(beside, error)) return beside.string();
  const std::filesystem::path installed = programDirectory / ".." / "share" / "flindle" / "resources";
  // Normalising folds the step up: /usr/bin/../share/flindle/resources becomes
  // /usr/share/flindle/resources.
  if (std::filesystem::is_directory(installed, error)) return installed.lexically_normal().string();
  // With neither folder present the path beside the program is still returned, so callers can get
  // a path that does not exist.
  return beside.string();
}

// Platform name and model keep the defaults of DeviceInfo when not given; the country falls back
// to the caller's choice, a fixed US for headless runs and the system locale for the window.
engine::DeviceInfo deviceFrom(const flindle::RunOptions& options, const std::string& defaultCountry) {
  engine::DeviceInfo device;
  if (options.platformName) device.platformName = *options.platformName;
  if (options.deviceModel) device.model = *options.deviceModel;
  device.environment = options.simulator ? "simulator" : "device";
  device.country = options.country.value_or(defaultCountry);
  device.screenPixelWidth = options.screenWidth;
  device.screenPixelHeight = options.screenHeight;
  // Density is the mean of both axes and needs both millimetre sizes: 1600 × 900 pixels on 100 ×
  // 50 mm give 16 and 18, so 17 per mm. Otherwise the field keeps its default, and runWindow fills
  // it in if that is 0.
  if (options.screenMmWidth > 0 && options.screenMmHeight > 0)
    device.pixelsPerMm = (options.screenWidth / options.screenMmWidth + options.screenHeight / options.screenMmHeight) / 2;
  return device;
}

flindle::AppOptions appOptionsFrom(const flindle::RunOptions& options) {
  flindle::AppOptions app;
  // The window talks to the built-in server unless told otherwise; a headless run stays offline
  // unless given one, and waits for each reply so the same script always gives the same output.
  engine::NetworkOptions builtIn = engine::builtInNetworkOptions();
  app.engine.network.server = options.promoServer.value_or(options.headless ? "" : builtIn.server);
  app.engine.network.caFile = options.caFile.value_or(builtIn.caFile);
  app.engine.network.waitForReplies = options.headless;
  app.edition = options.edition.empty() ? FLINDLE_EDITION : options.edition;
  app.bundleID = options.bundleID;
  app.engine.resourceDirectory = options.resourceDirectory;
  app.engine.documentsDirectory = options.documentsDirectory;
  return app;
}

// Counts of what the window drew, and the real intervals between logic steps, for benchmarks.
void writeFrameStats(const engine::WindowStats& stats, const flindle::RunOptions& options, const std::string& path) {
  engine::Json json = engine::Json::object();
  json["renderer"] = stats.renderer;
  json["screenPixels"] = options.screenWidth * options.screenHeight;
  json["steps"] = stats.steps;
  json["presented"] = stats.presented;
  json["pixelsDrawn"] = stats.pixelsDrawn;
  json["pixelsRedrawn"] = stats.pixelsRedrawn;
  json["pixelsPresented"] = stats.pixelsPresented;
  json["droppedSteps"] = stats.droppedSteps;
  json["lateSteps"] = stats.lateSteps;
  json["stepIntervalsUs"] = stats.stepIntervalsUs;
  json["pixelsDrawnByTurn"] = stats.pixelsDrawnByTurn;
  json["pixelsRedrawnByTurn"] = stats.pixelsRedrawnByTurn;
  engine::writeFileAtomically(path, json.dump());
}

// Exit status 0 means the script passed, 1 that it failed, 2 that the script or a documents folder
// could not be had. The options are taken by value because the folder is filled in here.
int runHeadless(flindle::RunOptions options) {
  // Before any thread starts, so that each one leaves SIGTERM and SIGINT to the runner.
  flindle::StopSignals stopSignals;
  std::ifstream script(options.scriptPath);
  if (!script) {
    std::cerr << "flindle: cannot read script " << options.scriptPath << "\n";
    return 2;
  }
  if (options.documentsDirectory.empty()) {
    // A run without a documents folder starts as a fresh install.
    char pattern[] = "/tmp/flindle-documents-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so pattern has to be a writable array and holds
    // the real path afterwards.
    if (!::mkdtemp(pattern)) {
      std::cerr << "flindle: cannot create a documents folder\n";
      return 2;
    }
    options.documentsDirectory = pattern;
  }
  engine::makeDirectories(options.documentsDirectory);
  flindle::ScenarioSetup setup;
  setup.app = appOptionsFrom(options);
  setup.device = deviceFrom(options, "US");
  // A fixed start in place of the real time, because random draws elsewhere are seeded from the
  // wall clock and would otherwise differ from run to run.
  setup.clockStartSeconds = options.clockStart.value_or(1700000000);
  if (options.verbose) setup.diagnosticLog = [](const std::string& line) { std::cerr << "flindle: " << line << "\n"; };
  // The lambda refers to stopSignals, which is declared first and so outlives the scenario that
  // may call it.
  setup.stopRequest = [&stopSignals] { return stopSignals.received(); };
  flindle::Scenario scenario(setup, &std::cout);
  flindle::ScriptResult result = flindle::runScript(scenario, script);
  // A stop by signal also arrives here as a result that is not ok; SIGTERM, number 15, then ends
  // the program with 143 and SIGINT, number 2, with 130.
  if (!result.ok) {
    std::cerr << "flindle: " << options.scriptPath << " " << result.error << "\n";
    // As a shell reports a program ended by the signal.
    return result.stopped ? 128 + stopSignals.number() : 1;
  }
  return 0;
}

int runWindow(flindle::RunOptions options) {
  engine::returnLargeBlocksToTheSystem();
  // A window size alone also becomes the screen size; a screen size given explicitly wins over it.
  if (options.windowWidth > 0 && !options.screenGiven) {
    options.screenWidth = options.windowWidth;
    options.screenHeight = options.windowHeight;
  }
  if (options.documentsDirectory.empty()) options.documentsDirectory = engine::SdlPlatform::preferencePath();
  if (options.documentsDirectory.empty()) options.documentsDirectory = ".";
  engine::makeDirectories(options.documentsDirectory);

  engine::WindowOptions window;
  window.width = options.screenWidth;
  window.height = options.screenHeight;
  window.fullscreen = options.fullscreen;
  window.renderDriver = options.renderDriver;
  engine::SdlWindow sdlWindow(window);
  if (!sdlWindow.isOpen()) {
    std::cerr << "flindle: cannot open a window: " << sdlWindow.error() << "\n";
    return 1;
  }
  engine::DeviceInfo device = deviceFrom(options, engine::SdlPlatform::localeCountry());
  // A density worked out from millimetres in the options takes precedence; the window is asked
  // when the value is still 0, which is why it has to be open before the device is complete.
  if (device.pixelsPerMm == 0) device.pixelsPerMm = sdlWindow.pixelsPerMm();
  // Declared before the app, which is built on it, so that it is destroyed after the app.
  engine::SdlPlatform platform(device, options.clockStart);
  flindle::App app(platform, appOptionsFrom(options));
  if (options.verbose) {
    app.engine().diagnostics().setMissingHandler(
        [](const std::string& path) { std::cerr << "flindle: missing resource " << path << "\n"; });
    app.engine().diagnostics().setLogHandler([](const std::string& line) { std::cerr << "flindle: " << line << "\n"; });
  }
  // A script in a window drives the real program for benchmarks.
  std::optional<flindle::WindowScript> script;
  if (!options.scriptPath.empty()) {
    std::ifstream file(options.scriptPath);
    if (!file) {
      std::cerr << "flindle: cannot read script " << options.scriptPath << "\n";
      return 2;
    }
    script.emplace(file);
  }
  const bool verbose = options.verbose;
  auto report = [verbose](const std::string& line) {
    if (verbose) std::cerr << "flindle: " << line << "\n";
  };
  app.start();
  double quitAfterMs = options.quitAfterMs;
  const std::vector<flindle::Screen>& quitOnStates = options.quitOnStates;
  bool reachedState = false;
  flindle::FirstScreenWatch firstScreen;
  // The callback steps the app first, so the watch, the script and the quit tests below all see
  // the state that this step produced.
  sdlWindow.run(app.engine(), platform.fonts(), [&] {
    app.step();
    // Drawn right after this step: the end of start-up that benchmarks time.
    if (firstScreen.justSettled(app.director))
      report("first screen open to input, game clock " + std::to_string(std::lround(app.engine().nowMs())) + " ms");
    if (script) script->advance(app.engine(), report);
    // Being up is not enough: a screen counts as reached once input is open too. close() does not
    // leave the callback, so the rest of this step's checks still run.
    for (flindle::Screen screen : quitOnStates)
      if (app.director.isUp(screen) && app.director.inputOpen()) {
        report(std::string("quitting on ") + flindle::screenName(screen));
        reachedState = true;
        sdlWindow.close();
      }
    // Measured on the engine's clock; zero or less sets no limit.
    if (quitAfterMs > 0 && app.engine().nowMs() >= quitAfterMs) sdlWindow.close();
  });
  // Comes before the check below so that the figures are written even when the run ends with
  // status 3.
  if (!options.frameStatsPath.empty()) writeFrameStats(sdlWindow.stats(), options, options.frameStatsPath);
  // Status 3 lets a caller tell a window that closed early, for instance at the time limit, from
  // one that reached its screen.
  if (!quitOnStates.empty() && !reachedState) {
    std::cerr << "flindle: closed before the state to quit on took input\n";
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = flindle::parseRunOptions(args, error);
  if (!options) {
    std::cerr << "flindle: " << error << "\n" << flindle::usageText();
    return 2;
  }
  if (options->resourceDirectory.empty()) options->resourceDirectory = defaultResourceDirectory(argv[0]);
  return options->headless ? runHeadless(*options) : runWindow(*options);
}
