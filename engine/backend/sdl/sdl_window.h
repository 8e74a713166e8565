#pragma once
// A desktop window that runs an engine: input from the mouse (as touch), touch screens, the
// keyboard and game controllers; a fixed 60 Hz logic step on the real clock; vsync drawing with a
// hardware renderer, or the software one when no GPU renderer can be had.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class FontLibrary;

struct WindowOptions {
  std::string title = "Flindle";
  int width = 1024, height = 768;  // the device screen the content is laid out for
  bool fullscreen = false;
};

class SdlWindow {
 public:
  explicit SdlWindow(WindowOptions options);
  ~SdlWindow();
  bool isOpen() const;
  const std::string& error() const { return error_; }

  // Runs until the window is closed: each frame feeds input to the engine, calls step (which
  // advances the app one frame) as often as real time requires, then draws.
  void run(Engine& engine, FontLibrary& fonts, const std::function<void()>& step);
  // Ends run() after the current frame.
  void close() { closeRequested_ = true; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  bool closeRequested_ = false;
};

}  // namespace engine
