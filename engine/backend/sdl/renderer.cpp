#include "engine/backend/sdl/renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/font_library.h"
#include "engine/system/video_view.h"

namespace engine {

namespace {

// Texts bigger than this on screen are drawn enlarged rather than rendered larger.
constexpr int kMaxTextPixelSize = 256;
// A text not drawn for this many frames (hidden, or detached but still held) gives its texture back.
constexpr unsigned kTextIdleFrames = 600;
constexpr unsigned kSweepInterval = 30;

Uint8 toByte(float component) {
  return static_cast<Uint8>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

void smoothAndBlend(SDL_Texture* texture) {
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// White lines one line skip apart, each aligned within the widest, the way the font library
// measures them (an empty line, also a trailing one, still takes its height).
SDL_Surface* renderLines(TTF_Font* font, const std::string& text, TextAlign align) {
  const SDL_Color white{255, 255, 255, 255};
  if (text.find('\n') == std::string::npos) return TTF_RenderUTF8_Blended(font, text.c_str(), white);

  std::vector<SDL_Surface*> lines;
  size_t begin = 0;
  while (true) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    lines.push_back(line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white));
    if (end == text.size()) break;
    begin = end + 1;
  }
  int width = 0;
  for (SDL_Surface* line : lines)
    if (line) width = std::max(width, line->w);
  const int lineSkip = TTF_FontLineSkip(font);
  SDL_Surface* result = nullptr;
  if (width > 0)
    result = SDL_CreateRGBSurfaceWithFormat(0, width, lineSkip * static_cast<int>(lines.size()), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (result) SDL_FillRect(result, nullptr, SDL_MapRGBA(result->format, 255, 255, 255, 0));
  for (size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* line = lines[i];
    if (!line) continue;
    if (result) {
      int x = align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - line->w : (width - line->w) / 2;
      SDL_Rect where{x, static_cast<int>(i) * lineSkip, line->w, line->h};
      SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);  // copy coverage into the clear surface
      SDL_BlitSurface(line, nullptr, result, &where);
    }
    SDL_FreeSurface(line);
  }
  return result;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FontLibrary& fonts, const ContentArea& area)
    : renderer_(renderer), fonts_(fonts), area_(area) {}

Renderer::~Renderer() {
  for (auto& [path, texture] : images_)
    if (texture) SDL_DestroyTexture(texture);
  for (auto& [object, entry] : texts_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [surface, entry] : videos_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

void Renderer::draw(Display& display) {
  ++frame_;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const Affine identity;
  drawObject(display.root(), identity, 1.0f);
  drawObject(display.overlay(), identity, 1.0f);
  if (frame_ % kSweepInterval == 0) releaseStaleTexts();
}

void Renderer::drawObject(const DisplayObject& object, const Affine& parentTransform, float parentAlpha) {
  if (!object.isVisible) return;
  float alpha = parentAlpha * object.alpha;
  if (alpha <= 0) return;
  Affine transform = parentTransform * object.localTransform();

  switch (object.kind()) {
    case ObjectKind::Group:
      for (const auto& child : static_cast<const Group&>(object).children()) drawObject(*child, transform, alpha);
      return;
    case ObjectKind::Rect:
      drawQuad(nullptr, transform, object.localBounds(), object.tint, alpha, false);
      return;
    case ObjectKind::Image: {
      const auto& image = static_cast<const Image&>(object);
      if (const auto* video = dynamic_cast<const VideoSurface*>(&image)) {
        if (SDL_Texture* texture = videoTexture(*video))
          drawQuad(texture, transform, video->localBounds(), video->tint, alpha, video->mirrored);
        return;
      }
      if (image.isEmpty()) return;
      if (SDL_Texture* texture = imageTexture(image.filePath()))
        drawQuad(texture, transform, image.localBounds(), image.tint, alpha, image.mirrored);
      return;
    }
    case ObjectKind::Text: {
      const auto& text = static_cast<const Text&>(object);
      if (SDL_Texture* texture = textTexture(text, transform))
        drawQuad(texture, transform, text.localBounds(), text.tint, alpha, text.mirrored);
      return;
    }
  }
}

void Renderer::drawQuad(SDL_Texture* texture, const Affine& transform, const Bounds& bounds, const Color& tint,
                        float alpha, bool mirrored) {
  if (bounds.empty) return;
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  const Point corners[4] = {{bounds.xMin, bounds.yMin}, {bounds.xMax, bounds.yMin}, {bounds.xMax, bounds.yMax},
                            {bounds.xMin, bounds.yMax}};
  const float left = mirrored ? 1.0f : 0.0f, right = 1.0f - left;
  const SDL_FPoint uv[4] = {{left, 0}, {right, 0}, {right, 1}, {left, 1}};
  const SDL_Color color{toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(alpha)};
  for (int i = 0; i < 4; ++i) {
    Point content = transform.apply(corners[i]);
    vertices_[i].position = {area_.toScreenX(content.x), area_.toScreenY(content.y)};
    vertices_[i].color = color;
    vertices_[i].tex_coord = uv[i];
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), 4, kIndices, 6);
}

SDL_Texture* Renderer::imageTexture(const std::string& filePath) {
  auto it = images_.find(filePath);
  if (it != images_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* surface = IMG_Load(filePath.c_str())) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) smoothAndBlend(texture);
  }
  images_.emplace(filePath, texture);
  return texture;
}

SDL_Texture* Renderer::textTexture(const Text& text, const Affine& transform) {
  if (text.text().empty() || text.fontSize() <= 0) return nullptr;
  // Rendered at the size it shows at, so it stays crisp when scaled up or on dense screens.
  float objectScale = std::sqrt(std::max(transform.a * transform.a + transform.b * transform.b,
                                         transform.c * transform.c + transform.d * transform.d));
  long wanted = std::lround(text.fontSize() * area_.scale * objectScale);
  int pixelSize = static_cast<int>(std::clamp<long>(wanted, 1, kMaxTextPixelSize));

  TextTexture& entry = texts_[&text];
  entry.lastFrame = frame_;
  // A fresh entry has no object yet and counts as expired.
  bool current = !entry.object.expired() && entry.pixelSize == pixelSize &&
                 entry.align == text.align && entry.text == text.text() && entry.fontFile == text.fontFile();
  if (current) return entry.texture;

  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.object = text.weak_from_this();
  entry.text = text.text();
  entry.fontFile = text.fontFile();
  entry.pixelSize = pixelSize;
  entry.align = text.align;
  entry.texture = renderText(text, pixelSize);
  return entry.texture;
}

SDL_Texture* Renderer::renderText(const Text& text, int pixelSize) {
  TTF_Font* font = fonts_.font(text.fontFile(), pixelSize);
  if (!font) return nullptr;
  SDL_Surface* surface = renderLines(font, text.text(), text.align);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) smoothAndBlend(texture);
  return texture;
}

SDL_Texture* Renderer::videoTexture(const VideoSurface& surface) {
  const auto& frame = surface.frame();
  if (!frame || frame->width <= 0 || frame->rgba.empty()) return nullptr;
  VideoTexture& entry = videos_[&surface];
  bool sameObject = !entry.object.expired() && entry.object.lock().get() == &surface;
  if (!sameObject || entry.width != frame->width || entry.height != frame->height) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry = {};
    entry.object = surface.weak_from_this();
    entry.width = frame->width;
    entry.height = frame->height;
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame->width,
                                      frame->height);
    if (entry.texture) smoothAndBlend(entry.texture);
  }
  if (entry.texture && entry.shown != frame) {
    SDL_UpdateTexture(entry.texture, nullptr, frame->rgba.data(), frame->width * 4);
    entry.shown = frame;
  }
  return entry.texture;
}

void Renderer::releaseStaleTexts() {
  for (auto it = videos_.begin(); it != videos_.end();) {
    auto object = it->second.object.lock();
    if (!object || object->isRemoved()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = videos_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    auto object = it->second.object.lock();
    bool gone = !object || object->isRemoved() || frame_ - it->second.lastFrame > kTextIdleFrames;
    if (gone) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
