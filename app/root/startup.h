#pragma once
// Start-up in two stages: `init` shows the logo and starts the intro music while promotion
// synchronises (or a plain timer runs), and `finishInit` builds every screen, sound and text once
// and hands over to the title screen.
#include <string>

#include "app/shell/build_config.h"
#include "engine/base/lifetime.h"
#include "engine/display/image.h"

namespace flindle {

class App;

class Startup {
 public:
  static constexpr double kLogoFadeMs = 1100;
  static constexpr const char* kBodyFontFile = "Fonts/FullDeceSans.ttf";

  explicit Startup(App& app) : app_(app) {}

  // Loading the main program: steps before init.
  void load();
  void init();
  // Runs once; a second call does nothing.
  void finishInit();
  void loadFonts();
  bool hasFinished() const { return finished_; }
  // The logo start-up fades in and, into the title, out.
  const engine::ImageRef& logo() const { return logo_; }

 private:
  void registerFonts();
  void createDisplayGroups();
  void computeGeometry();
  App& app_;
  bool finished_ = false;
  engine::ImageRef logo_;
  engine::Lifetime lifetime_;
};

// Device facts decided while loading.
bool isTvBox(const EditionAbilities& edition, const std::string& model);

}  // namespace flindle
