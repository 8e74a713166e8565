// The layering check over made-up app and engine trees: it passes trees whose folders include only
// themselves and folders below, and fails an upward include, a cycle, an unplaced folder and an
// engine folder that includes the app.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace {

struct SourceFile {
  const char* path;      // inside the tree's root: app/… or engine/…
  const char* includes;  // the included header, from the root
};

// Builds a throwaway tree, runs the layering script on its app folder and returns the script's
// exit status. An included header need not exist as a file: app/shell/c.h in the first case is
// only named, so the verdict rests on the include lines and the folders they point to.
int checkExitStatus(const std::vector<SourceFile>& files) {
  testing_support::TempDir root;
  const std::filesystem::path top = root.path();
  // The script is handed this folder, so it has to exist even for the cases that list engine files
  // only.
  std::filesystem::create_directories(top / "app");
  for (const SourceFile& file : files) {
    std::filesystem::create_directories((top / file.path).parent_path());
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // script reads it.
    std::ofstream(top / file.path) << "#pragma once\n#include \"" << file.includes << "\"\n#include <vector>\n";
  }
  std::string command =
      std::string(FLINDLE_SOURCE_DIR) + "/scripts/check-app-layers '" + (top / "app").string() + "' 2>/dev/null";
  // system() returns a wait status, not the exit code, so it has to be unpacked. A script ended by
  // a signal gives -1, and one the shell cannot find gives 127; neither equals the 0 or 1 a case
  // expects.
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppLayersCheckTest, PassesDownwardIncludesAndFailsUpwardOnesCyclesAndUnplacedFolders) {
  struct Case {
    const char* what;
    std::vector<SourceFile> files;
    int status;
  };
  // 0 means the tree is accepted, 1 that a rule is broken. The engine cases rely on the script
  // also checking the engine folder that stands beside the app folder.
  const std::vector<Case> cases = {
      {"downward and within a folder",
       {{"app/game/a.cpp", "app/audio/b.h"}, {"app/audio/b.h", "app/shell/c.h"}, {"app/game/d.h", "app/game/a.h"}},
       0},
      {"the program and the root on top",
       {{"app/main.cpp", "app/root/app.h"}, {"app/root/app.cpp", "app/remote/r.h"}},
       0},
      {"upward", {{"app/game/a.cpp", "app/menus/b.h"}}, 1},
      {"the bottom reaching the root", {{"app/shell/s.cpp", "app/root/app.h"}}, 1},
      {"a cycle", {{"app/menus/a.cpp", "app/promo/b.h"}, {"app/promo/b.cpp", "app/menus/a.h"}}, 1},
      {"a folder with no place", {{"app/extras/x.cpp", "app/shell/s.h"}}, 1},
      {"the app on the engine", {{"app/game/a.cpp", "engine/core/engine.h"}}, 0},
      {"the engine downward, a backend on another",
       {{"engine/display/d.h", "engine/base/lifetime.h"},
        {"engine/core/engine.h", "engine/display/d.h"},
        {"engine/backend/headless/h.cpp", "engine/backend/sdl/renderer.h"},
        {"engine/backend/web/w.cpp", "engine/core/engine.h"}},
       0},
      {"the engine's base reaching Engine", {{"engine/base/lifetime.h", "engine/core/engine.h"}}, 1},
      {"a service reaching a backend", {{"engine/display/d.cpp", "engine/backend/sdl/renderer.h"}}, 1},
      {"the engine on the app", {{"engine/backend/web/w.cpp", "app/root/app.h"}}, 1},
      {"an engine folder with no place", {{"engine/backend/console/c.cpp", "engine/core/engine.h"}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(checkExitStatus(c.files), c.status) << c.what;
}

}  // namespace
