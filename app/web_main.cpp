// The browser edition's program: the game on the web backend. main() sets the program up and
// returns; the browser then runs it one animation frame at a time for the life of the page.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/root/app.h"
#include "app/root/startup.h"
#include "app/root/state_dump.h"
#include "app/runner/first_screen_watch.h"
#include "app/runner/run_options.h"
#include "engine/backend/sdl/font_library.h"
#include "engine/backend/web/documents_watch.h"
#include "engine/backend/web/js_glue.h"
#include "engine/backend/web/replaced_documents.h"
#include "engine/backend/web/web_platform.h"
#include "engine/backend/web/web_window.h"
#include "engine/core/engine.h"
#include "engine/net/network_options.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"

namespace {

constexpr const char* kResources = "/resources";  // written by the page from its packages
// The page names there the resources it loads only after the first screen, one a line.
constexpr const char* kArriving = "/resources/.arriving";
constexpr const char* kDocuments = "/documents";  // mounted from IndexedDB by the page

struct CanvasSize {
  int cssWidth = 1024, cssHeight = 768;
  int pixelWidth = 1024, pixelHeight = 768;
};

// The canvas covers the page's visible area (page.js); the game is laid out for its device pixels.
CanvasSize canvasSize() {
  CanvasSize size;
  double width = 0, height = 0;
  if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS && width >= 1 &&
      height >= 1) {
    size.cssWidth = static_cast<int>(std::lround(width));
    size.cssHeight = static_cast<int>(std::lround(height));
  }
  const double ratio = emscripten_get_device_pixel_ratio();
  size.pixelWidth = static_cast<int>(std::lround(size.cssWidth * ratio));
  size.pixelHeight = static_cast<int>(std::lround(size.cssHeight * ratio));
  return size;
}

engine::DeviceInfo deviceFrom(const flindle::RunOptions& options, const CanvasSize& canvas) {
  engine::DeviceInfo device;
  if (options.platformName) device.platformName = *options.platformName;
  if (options.deviceModel) device.model = *options.deviceModel;
  device.environment = options.simulator ? "simulator" : "device";
  device.country = options.country.value_or("US");
  device.screenPixelWidth = canvas.pixelWidth;
  device.screenPixelHeight = canvas.pixelHeight;
  // Phones and tablets size a CSS pixel at about 1/160 inch on the glass, whatever their density.
  device.pixelsPerMm = static_cast<float>(emscripten_get_device_pixel_ratio() * 160 / 25.4);
  if (options.screenMmWidth > 0 && options.screenMmHeight > 0)
    device.pixelsPerMm = (canvas.pixelWidth / options.screenMmWidth + canvas.pixelHeight / options.screenMmHeight) / 2;
  device.prefersReducedMotion =
      emscripten_run_script_int("window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0") == 1;
  device.drivenAsFirstInputTells = emscripten_run_script_int("navigator.maxTouchPoints > 0 ? 0 : 1") == 1;
  return device;
}

flindle::AppOptions appOptionsFrom(const flindle::RunOptions& options) {
  flindle::AppOptions app;
  app.engine.network.server = options.promoServer.value_or(engine::builtInNetworkOptions().server);
  // No worker threads: waiting for a reply would block the page's only thread.
  app.engine.network.waitForReplies = false;
  app.edition = options.edition.empty() ? FLINDLE_EDITION : options.edition;
  app.bundleID = options.bundleID;
  app.engine.resourceDirectory = kResources;
  std::string arriving;
  if (engine::readWholeFile(kArriving, arriving)) {
    std::size_t start = 0;
    while (start < arriving.size()) {
      std::size_t end = arriving.find('\n', start);
      if (end == std::string::npos) end = arriving.size();
      if (end > start) app.engine.arrivingResources.push_back(arriving.substr(start, end - start));
      start = end + 1;
    }
  }
  app.engine.documentsDirectory = kDocuments;
  return app;
}

// Text for the page, which reads it with UTF8ToString and frees it.
char* handOver(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Everything the page runs, alive for the page's life.
struct WebProgram {
  WebProgram(const flindle::RunOptions& options, const CanvasSize& canvas)
      : window(canvas.cssWidth, canvas.cssHeight),
        platform(deviceFrom(options, canvas), std::string(kResources) + "/" + flindle::Startup::kBodyFontFile),
        app(platform, appOptionsFrom(options)),
        documents(kDocuments) {}

  void run() {
    app.engine().diagnostics().setMissingHandler(
        [](const std::string& path) { std::cerr << "flindle: missing resource " << path << "\n"; });
    app.start();
    loadedCount = app.savedData.number("appOpenNum");
    window.run(
        app.engine(), platform.fonts(), [this] { platform.poll(); },
        [this] {
          saveOverReplacedRecord();
          app.step();
          if (documents.changed()) flindle_web_persist_documents();
          // Drawn in this animation frame; the page's clock counts from the navigation.
          if (firstScreen.justSettled(app.director)) {
            std::cout << "flindle: first screen open to input at " << std::lround(emscripten_get_now())
                      << " ms, game clock " << std::lround(app.engine().nowMs()) << " ms" << std::endl;
            // The page loads the rest of the resources now.
            EM_ASM({
              if (Module['firstScreenOpen']) Module['firstScreenOpen']();
            });
          }
        });
  }

  // Another tab wrote the record over this tab's unsynced save: this tab's launches since the
  // record it saved on are counted again on top of the other tab's, as the desktop's locked saves
  // do. Taken in the step, as input is, so the game never changes between two of its steps.
  void saveOverReplacedRecord() {
    const std::string record = std::string(kDocuments) + "/" + flindle::SavedData::kFileName;
    for (const engine::ReplacedDocument& replaced : engine::takeReplacedDocuments())
      if (replaced.path == record)
        app.savedData.saveOverReplaced(flindle::SavedData::launchCountIn(replaced.synced).value_or(loadedCount));
  }

  engine::WebWindow window;
  engine::WebPlatform platform;
  flindle::App app;
  engine::DocumentsWatch documents;
  flindle::FirstScreenWatch firstScreen;
  // The launch count this program loaded, which its record was made on while IndexedDB held none.
  double loadedCount = 0;
};

// The page hands over the address's parameters as options. A value the program cannot use (an
// unknown edition, a malformed size) is left out with a warning on the console, so the game still
// starts, with the default for that option.
flindle::RunOptions usableOptions(const std::vector<std::string>& args) {
  std::vector<std::string> usable;
  for (size_t i = 0; i < args.size();) {
    const size_t count = args[i] == "--simulator" || i + 1 >= args.size() ? 1 : 2;
    std::vector<std::string> option(args.begin() + static_cast<std::ptrdiff_t>(i),
                                    args.begin() + static_cast<std::ptrdiff_t>(i + count));
    std::string error;
    if (flindle::parseRunOptions(option, error))
      usable.insert(usable.end(), option.begin(), option.end());
    else
      std::cerr << "flindle: " << error << "; the default is used instead\n";
    i += count;
  }
  std::string error;
  return flindle::parseRunOptions(usable, error).value_or(flindle::RunOptions{});
}

}  // namespace

extern "C" {

// The test hook (page.js): JSON text the page frees.
EMSCRIPTEN_KEEPALIVE char* flindle_web_dump(WebProgram* program) {
  return handOver(flindle::dumpState(program->app).dump());
}

// Where content lies on the canvas's drawing buffer, so a test can touch a dumped object.
EMSCRIPTEN_KEEPALIVE char* flindle_web_content_area(WebProgram* program) {
  const engine::ContentArea& area = program->app.engine().area();
  engine::Json fields = {{"scale", area.scale},
                         {"originX", area.screenOriginX},
                         {"originY", area.screenOriginY},
                         {"screenWidth", area.screenWidth},
                         {"screenHeight", area.screenHeight},
                         {"imageSuffix", area.imageSuffix()}};
  return handOver(fields.dump());
}

// What the loop has drawn so far, as JSON text the page frees.
EMSCRIPTEN_KEEPALIVE char* flindle_web_frame_counts(WebProgram* program) {
  const engine::WebFrameCounts& counts = program->window.counts();
  engine::Json fields = {{"animationFrames", counts.animationFrames},
                         {"steps", counts.steps},
                         {"drawn", counts.drawn},
                         {"drawnWhole", counts.drawnWhole},
                         {"presented", counts.presented},
                         {"pixelsRedrawn", counts.pixelsRedrawn},
                         {"pixelsDrawn", counts.pixelsDrawn},
                         {"screenPixels", counts.screenPixels},
                         {"busyMs", counts.busyMs},
                         {"hidings", counts.hidings},
                         {"resumedSteps", counts.resumedSteps}};
  return handOver(fields.dump());
}

// Partial redraws on (1) or every changed frame redrawn whole (0), for comparing the two.
EMSCRIPTEN_KEEPALIVE void flindle_web_set_partial_redraws(WebProgram* program, int partial) {
  program->window.setPartialRedraws(partial != 0);
}

// The game held still (1) or going on (0), so a test can compare two drawings of one moment.
EMSCRIPTEN_KEEPALIVE void flindle_web_hold(WebProgram* program, int held) { program->window.hold(held != 0); }

}  // extern "C"

int main(int argc, char** argv) {
  const flindle::RunOptions options = usableOptions(std::vector<std::string>(argv + 1, argv + argc));
  engine::makeDirectories(kDocuments);
  const CanvasSize canvas = canvasSize();
  // Lives as long as the page: the browser calls it back every frame after main has returned.
  auto* program = new WebProgram(options, canvas);
  if (!program->window.isOpen()) {
    std::cerr << "flindle: cannot open the canvas: " << program->window.error() << "\n";
    return 1;
  }
  program->run();
  EM_ASM({ Module['flindleProgram'] = $0; }, program);
  return 0;
}
