// Which renderer the desktop window starts with: the user's choice as given; otherwise a GPU's
// only where the machine has one, so that a GL stack on a software rasteriser is not loaded to be
// refused; and where one was tried and refused, its driver and threads go again. The real window
// opens on a private X server, whose GL is always Mesa's software rasteriser.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/renderer_choice.h"
#include "engine/backend/sdl/sdl_window.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

namespace {

using engine::RendererChoice;
using testing_support::TempDir;

TEST(RendererChoiceTest, TheUsersChoiceWinsAndAGpuIsTriedOnlyWhereOneCouldAnswer) {
  struct Case {
    std::string requested;
    const char* video;
    bool gpu;
    RendererChoice::Kind kind;
    std::string driver;
  };
  const std::vector<Case> cases = {
      {"software", "x11", true, RendererChoice::Kind::Software, ""},
      {"opengl", "x11", false, RendererChoice::Kind::Named, "opengl"},
      {"opengles2", "offscreen", false, RendererChoice::Kind::Named, "opengles2"},
      {"", "x11", false, RendererChoice::Kind::Software, ""},
      {"", "wayland", false, RendererChoice::Kind::Software, ""},
      {"", "x11", true, RendererChoice::Kind::Accelerated, ""},
      {"", "wayland", true, RendererChoice::Kind::Accelerated, ""},
      {"", "offscreen", true, RendererChoice::Kind::Software, ""},
      {"", "dummy", true, RendererChoice::Kind::Software, ""},
      {"", nullptr, true, RendererChoice::Kind::Accelerated, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.requested + "' on " + (c.video ? c.video : "no driver") + (c.gpu ? " with a GPU" : ""));
    const RendererChoice choice = engine::chooseRenderer(c.requested, c.video, c.gpu);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.driver, c.driver);
  }
}

TEST(RendererChoiceTest, AGpuIsADrmOrNvidiaDeviceNode) {
  namespace fs = std::filesystem;
  struct Case {
    std::vector<std::string> nodes;
    bool gpu;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{"null", "tty0", "dri/by-path/pci-0000:00:02.0-card"}, false},
      {{"dri/renderD128"}, true},
      {{"dri/card0"}, true},
      {{"nvidia0", "nvidiactl"}, true},
      {{"nvidiactl", "nvidia-modeset", "dri/cardX"}, false},
  };
  for (const Case& c : cases) {
    TempDir devices;
    std::string listed;
    for (const std::string& node : c.nodes) {
      fs::create_directories(fs::path(devices.file(node)).parent_path());
      std::ofstream(devices.file(node)).put('\0');
      listed += node + " ";
    }
    SCOPED_TRACE("nodes: " + listed);
    EXPECT_EQ(engine::hasGpuDevice(devices.path()), c.gpu);
  }
  EXPECT_FALSE(engine::hasGpuDevice("/nonexistent-device-folder"));
}

// What this process has loaded and runs, from /proc.
struct ProcessLook {
  size_t threads = 0;
  std::set<std::string> mappedFiles;

  static ProcessLook now() {
    ProcessLook look;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++look.threads;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
      if (auto slash = line.find('/'); slash != std::string::npos) look.mappedFiles.insert(line.substr(slash));
    return look;
  }
  bool maps(const std::string& part) const {
    return std::any_of(mappedFiles.begin(), mappedFiles.end(),
                       [&](const std::string& file) { return file.find(part) != std::string::npos; });
  }
  // Files whose names hold `part` that are mapped now but were not in `before` (the sanitised
  // tests preload the GL libraries, so they are there from the start).
  std::string gained(const ProcessLook& before, const std::string& part) const {
    std::string files;
    for (const std::string& file : mappedFiles)
      if (file.find(part) != std::string::npos && !before.mappedFiles.count(file)) files += file + " ";
    return files;
  }
};

class WindowRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server_.name().empty()) << "Xvfb did not start (Debian package xvfb)";
    // What a window on the software renderer alone costs this process, to compare with.
    engine::WindowOptions options;
    options.renderDriver = "software";
    engine::SdlWindow window(options);
    ASSERT_TRUE(window.isOpen()) << window.error();
    ASSERT_EQ(window.stats().renderer, "software");
    software_ = ProcessLook::now();
  }

  testing_support::XvfbServer server_{1024, 768};
  testing_support::OnXDisplay on_{server_.name()};
  TempDir devices_;
  ProcessLook software_;
};

TEST_F(WindowRendererTest, WithoutAGpuDeviceTheSoftwareRendererStartsAndNoGlIsLoaded) {
  engine::WindowOptions options;
  options.deviceDirectory = devices_.path();  // no GPU in it
  engine::SdlWindow window(options);
  ASSERT_TRUE(window.isOpen()) << window.error();
  EXPECT_EQ(window.stats().renderer, "software");
  const ProcessLook look = ProcessLook::now();
  EXPECT_EQ(look.gained(software_, "libGL"), "");
  EXPECT_EQ(look.gained(software_, "_dri.so"), "");
  EXPECT_EQ(look.threads, software_.threads);
}

TEST_F(WindowRendererTest, AGlRendererOnASoftwareRasteriserIsGivenUpWithItsDriverAndThreads) {
  std::filesystem::create_directories(devices_.file("dri"));
  std::ofstream(devices_.file("dri/renderD128")).put('\0');  // a GPU, as far as the window can tell
  engine::WindowOptions options;
  options.deviceDirectory = devices_.path();
  engine::SdlWindow window(options);
  ASSERT_TRUE(window.isOpen()) << window.error();
  EXPECT_EQ(window.stats().renderer, "software");
  const ProcessLook look = ProcessLook::now();
  EXPECT_TRUE(look.maps("libGLX")) << "GL was tried: its dispatch library cannot be unloaded";
  EXPECT_EQ(look.gained(software_, "_dri.so"), "");
  EXPECT_EQ(look.threads, software_.threads) << "the rasteriser's threads ended with its display connection";
}

TEST_F(WindowRendererTest, TheUsersRendererIsKeptEvenOnASoftwareRasteriser) {
  engine::WindowOptions options;
  options.renderDriver = "opengl";
  options.deviceDirectory = devices_.path();
  engine::SdlWindow window(options);
  ASSERT_TRUE(window.isOpen()) << window.error();
  EXPECT_EQ(window.stats().renderer, "opengl");
}

}  // namespace
