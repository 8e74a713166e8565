/*
 * Draws a display list into a memory surface and hands it out as a PNG or single pixels. The
 * constructor builds surface, SDL renderer and drawer in that order, each on the one before, and
 * stops at the first failure. Callers render before they save or read pixels, as writeScreenshot
 * does for one frame.
 */
#include "engine/backend/sdl/screenshot.h"

#include <SDL_image.h>

namespace engine {

SoftwareCanvas::SoftwareCanvas(const ContentArea& area, FontLibrary& fonts) : area_(area) {
  // The format the retained frame had before the renderer drew into its output straight: blending
  // into another byte order rounds edges differently.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, area_.screenWidth, area_.screenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) return;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) return;
  drawer_ = std::make_unique<Renderer>(renderer_, fonts, area_, surface_);
}

SoftwareCanvas::~SoftwareCanvas() {
  drawer_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::render(Display& display) {
  if (!drawer_) return;
  // draw runs on every call; the copy is skipped only when it returns false and the output is not
  // stale.
  if (!drawer_->draw(display.drawList()) && !drawer_->outputIsStale()) return;
  drawer_->copyToOutput();
  SDL_RenderPresent(renderer_);
}

bool SoftwareCanvas::savePng(const std::string& path) const {
  return surface_ && IMG_SavePNG(surface_, path.c_str()) == 0;
}

std::uint32_t SoftwareCanvas::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // pitch counts bytes and may exceed four per pixel of width, so the row is found in bytes first.
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
  std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  // Moves alpha from the top byte to the bottom: 0xFF112233 becomes 0x112233FF.
  return (argb << 8) | (argb >> 24);
}

bool writeScreenshot(Display& display, const ContentArea& area, FontLibrary& fonts, const std::string& pngPath) {
  SoftwareCanvas canvas(area, fonts);
  if (!canvas.ok()) return false;
  canvas.render(display);
  return canvas.savePng(pngPath);
}

}  // namespace engine
