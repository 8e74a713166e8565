// The layering check over made-up app trees: it passes a tree whose folders include only
// themselves and folders below, and fails an upward include, a cycle and an unplaced folder.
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
  const char* path;      // inside app/
  const char* includes;  // the included header, inside app/
};

int checkExitStatus(const std::vector<SourceFile>& files) {
  testing_support::TempDir root;
  const std::filesystem::path app = std::filesystem::path(root.path()) / "app";
  for (const SourceFile& file : files) {
    std::filesystem::create_directories((app / file.path).parent_path());
    std::ofstream(app / file.path) << "#pragma once\n#include \"app/" << file.includes << "\"\n#include <vector>\n";
  }
  std::string command =
      std::string(FLINDLE_SOURCE_DIR) + "/scripts/check-app-layers '" + app.string() + "' 2>/dev/null";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AppLayersCheckTest, PassesDownwardIncludesAndFailsUpwardOnesCyclesAndUnplacedFolders) {
  struct Case {
    const char* what;
    std::vector<SourceFile> files;
    int status;
  };
  const std::vector<Case> cases = {
      {"downward and within a folder",
       {{"game/a.cpp", "audio/b.h"}, {"audio/b.h", "shell/c.h"}, {"game/d.h", "game/a.h"}},
       0},
      {"the program and the root on top", {{"main.cpp", "root/app.h"}, {"root/app.cpp", "remote/r.h"}}, 0},
      {"upward", {{"game/a.cpp", "menus/b.h"}}, 1},
      {"the bottom reaching the root", {{"shell/s.cpp", "root/app.h"}}, 1},
      {"a cycle", {{"menus/a.cpp", "promo/b.h"}, {"promo/b.cpp", "menus/a.h"}}, 1},
      {"a folder with no place", {{"extras/x.cpp", "shell/s.h"}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(checkExitStatus(c.files), c.status) << c.what;
}

}  // namespace
