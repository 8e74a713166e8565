// The saved record's loader on arbitrary file content: the input is "savedData.txt"; it is loaded,
// saved and loaded again. Nothing may crash, the save must succeed, the second load must read
// exactly the record the save wrote, and saving that again must give the same bytes.
#include <cstddef>
#include <cstdint>

#include "app/shell/saved_data.h"
#include "engine/storage/json.h"
#include "fuzz/fuzz_support.h"

using fuzz_support::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz_support::ScratchDir documentsDir("flindle-fuzz-saved");
  // The shipped defaults stand behind a damaged file, as they do in the game.
  static const engine::Resources resources(FLINDLE_SOURCE_DIR "/assets/data");
  const engine::Documents documents(documentsDir.path());
  documentsDir.empty();
  documentsDir.put(flindle::SavedData::kFileName, reinterpret_cast<const char*>(data), size);

  flindle::SavedData first(documents, resources);
  first.load();
  require(first.record().is_object(), "a loaded record is an object");
  for (const char* key : {"enableSounds", "enableMusic", "enableVoice", "enablePromo"})
    require(first.record().contains(key) && first.record()[key].is_boolean(), "every switch is a boolean");
  require(first.save(), "the record can be saved");
  const std::string written = fuzz_support::readText(documents.path(flindle::SavedData::kFileName));

  flindle::SavedData second(documents, resources);
  second.load();
  require(second.record() == first.record(), "a reload reads what the save wrote");
  require(second.save(), "the reloaded record can be saved");
  require(fuzz_support::readText(documents.path(flindle::SavedData::kFileName)) == written,
          "saving a reloaded record writes the same bytes");
  // first.promoUpfront() and the number readers are what the launch reads next.
  (void)second.promoUpfront();
  (void)second.number("appOpenNum");
  (void)second.number("showPopupAt");
  return 0;
}
