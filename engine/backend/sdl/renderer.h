#pragma once
// Draws the display list with an SDL renderer: the stage root, then the overlay, depth first in
// child order. Every object is one textured quad through SDL_RenderGeometry, so rotations,
// non-uniform scales and nested group transforms come out exact. Pictures are loaded once per
// file; texts are rendered at the pixel size they appear at and kept until their object is gone.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/display/content_area.h"
#include "engine/display/display.h"
#include "engine/display/geometry.h"
#include "engine/system/video_source.h"

namespace engine {

class FontLibrary;
class VideoSurface;

class Renderer {
 public:
  // The area is read on every frame, so it may be refitted in place when the screen changes.
  Renderer(SDL_Renderer* renderer, FontLibrary& fonts, const ContentArea& area);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to black and draws the root, then the overlay. Does not present.
  void draw(Display& display);

  // Textures held, for tests and benchmarks.
  size_t cachedImageCount() const { return images_.size(); }
  size_t cachedTextCount() const { return texts_.size(); }

 private:
  struct TextTexture {
    std::weak_ptr<const DisplayObject> object;  // tells a reused address from the same object
    std::string text;
    std::string fontFile;
    int pixelSize = 0;
    TextAlign align = TextAlign::Center;
    SDL_Texture* texture = nullptr;
    unsigned lastFrame = 0;
  };

  void drawObject(const DisplayObject& object, const Affine& parentTransform, float parentAlpha);
  void drawQuad(SDL_Texture* texture, const Affine& transform, const Bounds& bounds, const Color& tint, float alpha,
                bool mirrored);
  SDL_Texture* imageTexture(const std::string& filePath);
  SDL_Texture* textTexture(const Text& text, const Affine& transform);
  SDL_Texture* renderText(const Text& text, int pixelSize);
  void releaseStaleTexts();
  // A video view's current picture, uploaded when it changes.
  SDL_Texture* videoTexture(const VideoSurface& surface);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  const ContentArea& area_;
  unsigned frame_ = 0;
  std::unordered_map<std::string, SDL_Texture*> images_;  // null for files that would not load
  std::unordered_map<const Text*, TextTexture> texts_;
  struct VideoTexture {
    std::weak_ptr<const DisplayObject> object;
    std::shared_ptr<const VideoFrame> shown;  // the picture last uploaded, held so it is told apart
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<const VideoSurface*, VideoTexture> videos_;
  std::array<SDL_Vertex, 4> vertices_{};
};

}  // namespace engine
