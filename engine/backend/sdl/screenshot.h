#pragma once
// Software drawing of the display list into memory: no window and no video subsystem needed.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backend/sdl/renderer.h"
#include "engine/display/content_area.h"

namespace engine {

class Display;
class FontLibrary;

// A screen-sized RGBA surface with a software renderer on it. Kept alive between frames so that
// pictures and texts are loaded once, for screenshots, tests and benchmarks.
class SoftwareCanvas {
 public:
  // The canvas takes the area's screen size; later changes to `area` are not followed.
  SoftwareCanvas(const ContentArea& area, FontLibrary& fonts);
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return area_.screenWidth; }
  int height() const { return area_.screenHeight; }

  // Brings the surface up to date with the display, redrawing only what changed since the last.
  void render(Display& display);
  bool savePng(const std::string& path) const;
  // 0xRRGGBBAA; 0 outside the canvas.
  std::uint32_t pixel(int x, int y) const;
  const Renderer* renderer() const { return drawer_.get(); }
  Renderer* renderer() { return drawer_.get(); }

 private:
  ContentArea area_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Renderer> drawer_;
};

// Draws one frame at the area's screen size and writes it as PNG; false when anything fails.
bool writeScreenshot(Display& display, const ContentArea& area, FontLibrary& fonts, const std::string& pngPath);

}  // namespace engine
