#pragma once
// The canvas as the engine's window: the browser's animation frames drive the loop, each feeding
// input to the engine (touches and the mouse as the first finger, keys and gamepads as remote
// keys), running the 60 Hz logic step as often as real time requires, then drawing if anything
// changed. The content is laid out for the screen the program started on; when the page's visible
// area changes, it is scaled into the new one with bars, as in a desktop window.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;
class FontLibrary;

class WebWindow {
 public:
  // width, height: the canvas in CSS pixels; the drawing buffer follows the device pixel ratio.
  WebWindow(int width, int height);
  // Stops the loop: no frame calls back into a dead window.
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  bool isOpen() const;
  const std::string& error() const { return error_; }

  // Starts the loop and returns; the browser calls it back each animation frame. beforeFrame
  // runs first in each frame, step once per logic frame. All must outlive the window.
  void run(Engine& engine, FontLibrary& fonts, std::function<void()> beforeFrame, std::function<void()> step);

 private:
  struct Impl;
  static void frameCallback(void* window);
  void frame();

  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace engine
