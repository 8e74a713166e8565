// The promotion kit's handling of a settings document on arbitrary content, offline (key "none"),
// through both ways a document reaches it without the network:
//  - as the stored copy of the last adopted document ("promokitSettings.txt" in documents);
//  - as the shipped document ("promokitDefaults.txt" in resources), which the kit adopts, draws
//    and stores; a second launch must then adopt exactly what the first one stored.
// Whatever is adopted then goes where the title's promotion button takes it: the weighted choice
// of mainmenuPromo and the picture of the chosen option.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/promo/promo_kit.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/engine.h"
#include "fuzz/fuzz_support.h"

using engine::Json;
using fuzz_support::require;

namespace {

// One platform for the whole run: opening and closing its audio device costs more than a launch.
struct Machine {
  fuzz_support::ScratchDir documents{"flindle-fuzz-promo-documents"};
  fuzz_support::ScratchDir resources{"flindle-fuzz-promo-resources"};
  engine::HeadlessPlatform platform;
  Machine();
};

engine::DeviceInfo tablet() {
  engine::DeviceInfo device;
  device.screenPixelWidth = 1024;
  device.screenPixelHeight = 768;
  return device;
}

Machine::Machine() : platform(tablet(), 1700000000) {}

std::string textOr(const Json& object, const char* key, const std::string& fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

float numberOr(const Json& object, const char* key, float fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<float>() : fallback;
}

// One offline launch of the kit; returns the adopted record.
std::optional<Json> launch(Machine& machine) {
  engine::Engine engine(machine.platform,
                        engine::EngineOptions{machine.resources.path(), machine.documents.path(), {}, {}});
  flindle::PromoKit kit(engine, "Google Play");
  int calls = 0;
  kit.init("none", [&calls] { ++calls; });
  for (int frame = 0; frame < 3; ++frame) engine.step();
  require(calls == 1, "the callback comes exactly once");
  require(!kit.isRunning(), "an offline synchronisation has finished");

  if (kit.settings()) {
    const Json& settings = *kit.settings();
    require(settings.is_object(), "an adopted record is an object");
    Json options = settings.contains("mainmenuPromo") ? settings["mainmenuPromo"] : Json::array();
    Json chosen = kit.selectWeightedOption(options);
    if (chosen.is_object()) {
      auto picture = kit.getImage(textOr(chosen, "fileName", ""), textOr(chosen, "path", ""),
                                  numberOr(chosen, "width", 0), numberOr(chosen, "height", 0));
      require(picture != nullptr, "a promotion picture is always a display object");
      engine.step();
    }
  }
  return kit.settings();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Machine machine;
  const Machine& folders = machine;
  const char* text = reinterpret_cast<const char*>(data);
  const std::string stored = folders.documents.file(flindle::PromoKit::kStoredFile);

  // The input as the stored copy; nothing shipped behind it.
  folders.documents.empty();
  folders.resources.empty();
  folders.documents.put(flindle::PromoKit::kStoredFile, text, size);
  launch(machine);

  // The input as the shipped document, the first launch of a fresh install.
  folders.documents.empty();
  folders.resources.put(flindle::PromoKit::kShippedFile, text, size);
  std::optional<Json> first = launch(machine);
  if (!first) return 0;
  require(engine::parseJsonObject(fuzz_support::readText(stored)).has_value(),
          "an adopted shipped document is stored as a JSON object");

  // The next launch, without the shipped document, reads the stored copy: the same record,
  // test groups as they were drawn.
  folders.resources.empty();
  std::optional<Json> second = launch(machine);
  require(second.has_value() && *second == *first, "the next launch adopts what the first one stored");
  return 0;
}
