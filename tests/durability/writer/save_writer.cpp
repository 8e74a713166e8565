// Test helper: saves the game's record through SavedData, over and over, until it is killed.
// It resumes from the record on disk (record n continues with n + 1) and reports every save that
// returned on stdout, one line each ("saved N"), unbuffered.
//   durability_save_writer DOCUMENTS_DIR RESOURCES_DIR
#include <unistd.h>

#include <cstdint>
#include <string>

#include "app/shell/saved_data.h"
#include "tests/durability/save_records.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  flindle::SavedData saved{engine::Documents(argv[1]), engine::Resources(argv[2])};
  saved.load();
  auto n = static_cast<std::int64_t>(saved.number("appOpenNum"));
  for (;;) {
    ++n;
    const engine::Json next = durability::recordNumber<engine::Json>(n);
    for (const auto& [key, value] : next.items()) saved.record()[key] = value;
    if (!saved.save()) return 1;
    std::string line = "saved " + std::to_string(n) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
