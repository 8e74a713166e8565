/*
 * Turns the argument list into a RunOptions, or into nothing plus an error text. parseRunOptions
 * walks the list once from left to right, and the first bad option ends the parse. A local lambda
 * takes the next argument as an option's value and moves the index past it; parseSize reads pixel
 * sizes, while edition and state names go through lookups that may find nothing. The one rule that
 * spans two options is checked after the loop, when their order no longer matters.
 */
#include "app/runner/run_options.h"

#include <algorithm>
#include <cstdlib>

#include "app/shell/build_config.h"

namespace flindle {
namespace {

// Reads a size such as "1024x768" and leaves width and height untouched unless both sides are
// good. The first strtol must stop exactly at the x, so "10 x20" is refused for its space.
bool parseSize(const std::string& text, int& width, int& height) {
  auto x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long w = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  long h = std::strtol(text.c_str() + x + 1, &end, 10);
  // The second number must run to the end of the text, so "800x600x2" fails. A missing side reads
  // as 0 and falls below 16; a number too long for a long is clamped by strtol and lands above
  // 16384.
  if (*end != '\0' || w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

// Written by hand, apart from the branches in parseRunOptions: a new option has to be added in
// both places.
std::string usageText() {
  return "usage: flindle [--headless --script FILE] [--edition NAME] [--bundle-id ID] [--device-model NAME]\n"
         "               [--platform NAME] [--simulator] [--country CC] [--screen WxH] [--window WxH]\n"
         "               [--fullscreen] [--documents DIR] [--resources DIR] [--clock-start SECONDS] [--verbose]\n      "
         "         [--quit-after-ms MS] [--quit-on-state STATE[,STATE...]] [--promo-server URL] [--ca-file PATH]\n"
         "               [--screen-mm WxH] [--renderer DRIVER] [--frame-stats FILE]\n";
}

std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error) {
  RunOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as it stands, even one that begins with dashes. `arg` is bound to
    // the element and not to the index, so after `++i` it still names the option in messages and
    // in the --screen test below.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless")
      options.headless = true;
    else if (arg == "--simulator")
      options.simulator = true;
    else if (arg == "--fullscreen")
      options.fullscreen = true;
    else if (arg == "--verbose")
      options.verbose = true;
    else if (arg == "--script") {
      if (!value(options.scriptPath)) return std::nullopt;
    } else if (arg == "--edition") {
      if (!value(v)) return std::nullopt;
      std::optional<std::string> edition = editionNamed(v);
      if (!edition) {
        error = "unknown edition \"" + v + "\"";
        return std::nullopt;
      }
      options.edition = *edition;
    } else if (arg == "--bundle-id") {
      if (!value(v)) return std::nullopt;
      options.bundleID = v;
    } else if (arg == "--device-model") {
      if (!value(v)) return std::nullopt;
      options.deviceModel = v;
    } else if (arg == "--platform") {
      if (!value(v)) return std::nullopt;
      options.platformName = v;
    } else if (arg == "--country") {
      if (!value(v)) return std::nullopt;
      options.country = v;
    } else if (arg == "--renderer") {
      if (!value(options.renderDriver)) return std::nullopt;
    } else if (arg == "--frame-stats") {
      if (!value(options.frameStatsPath)) return std::nullopt;
    } else if (arg == "--documents") {
      if (!value(options.documentsDirectory)) return std::nullopt;
    } else if (arg == "--resources") {
      if (!value(options.resourceDirectory)) return std::nullopt;
    } else if (arg == "--promo-server") {
      if (!value(v)) return std::nullopt;
      // rfind from position 0 can match only at the start, which makes this a prefix test.
      if (v.rfind("https://", 0) != 0) {
        error = "--promo-server wants an https:// address";
        return std::nullopt;
      }
      while (!v.empty() && v.back() == '/') v.pop_back();  // request paths start with "/"
      options.promoServer = v;
    } else if (arg == "--ca-file") {
      if (!value(v)) return std::nullopt;
      options.caFile = v;
    } else if (arg == "--screen" || arg == "--window") {
      if (!value(v)) return std::nullopt;
      int w = 0, h = 0;
      if (!parseSize(v, w, h)) {
        error = arg + " wants WxH, got \"" + v + "\"";
        return std::nullopt;
      }
      // Both options share the parsing; screenGiven lets a caller tell a given 1024x768 from the
      // default of the same size.
      if (arg == "--screen") {
        options.screenWidth = w;
        options.screenHeight = h;
        options.screenGiven = true;
      } else {
        options.windowWidth = w;
        options.windowHeight = h;
      }
    } else if (arg == "--screen-mm") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      float w = std::strtof(v.c_str(), &end);
      // The second side is read only if the first number stopped at a lower-case x; otherwise h
      // stays 0 and the test below refuses it. "155.5x87" gives 155.5 and 87.
      float h = *end == 'x' ? std::strtof(end + 1, &end) : 0;
      // `!(w > 0)` also refuses a NaN, which strtof accepts as text and which `w <= 0` would let
      // through.
      if (v.empty() || *end != '\0' || !(w > 0) || !(h > 0) || w > 10000 || h > 10000) {
        error = "--screen-mm wants WxH in millimetres, got \"" + v + "\"";
        return std::nullopt;
      }
      options.screenMmWidth = w;
      options.screenMmHeight = h;
    } else if (arg == "--quit-after-ms") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      options.quitAfterMs = std::strtod(v.c_str(), &end);
      // Empty text needs its own test: strtod reads nothing from it and leaves `end` on the
      // terminator, just as after a good number.
      if (v.empty() || *end != '\0' || options.quitAfterMs < 0) {
        error = "--quit-after-ms wants milliseconds";
        return std::nullopt;
      }
    } else if (arg == "--quit-on-state") {
      if (!value(v)) return std::nullopt;
      // A comma-separated list: start-up ends on the title or on an offer shown over it.
      for (size_t start = 0; start <= v.size();) {
        // With no comma left, min turns npos into the size, so the last name runs to the end. For
        // "title,PromoMenu" the commas fall at 5 and 15; start goes 0, 6, 16 and the loop ends.
        // Because it runs while start <= size, the empty name after a trailing comma is looked up
        // too, not dropped.
        const size_t comma = std::min(v.find(',', start), v.size());
        const std::string name = v.substr(start, comma - start);
        const std::optional<Screen> screen = screenNamed(name);
        if (!screen) {
          error = "--quit-on-state wants states such as title or title,PromoMenu, not \"" + name + "\"";
          return std::nullopt;
        }
        // Appended, so a repeated --quit-on-state adds to the list, while a repeated --edition
        // keeps the last one.
        options.quitOnStates.push_back(*screen);
        start = comma + 1;
      }
    } else if (arg == "--clock-start") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      long long seconds = std::strtoll(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0') {
        error = "--clock-start wants whole seconds";
        return std::nullopt;
      }
      options.clockStart = seconds;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // Has to wait until the whole list is read, since --script may follow --headless.
  if (options.headless && options.scriptPath.empty()) {
    error = "--headless needs --script FILE";
    return std::nullopt;
  }
  return options;
}

}  // namespace flindle
