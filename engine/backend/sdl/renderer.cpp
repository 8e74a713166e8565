#include "engine/backend/sdl/renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/backend/sdl/font_library.h"
#include "engine/display/unseen_change.h"
#include "engine/display/visible_part.h"
#include "engine/system/video_view.h"

namespace engine {

namespace {

// Texts bigger than this on screen are drawn enlarged rather than rendered larger.
constexpr int kMaxTextPixelSize = 256;
// A text not drawn for this many frames (hidden, or detached but still held) gives its texture back.
constexpr unsigned kTextIdleFrames = 600;
// A picture whose object has not been drawn for this long (hidden, faded out) is let go, and
// loaded again if it is shown: the start-up logo stays on the stage faded out, 1.4 MiB at 1280x800.
constexpr unsigned kPictureIdleFrames = 600;
constexpr unsigned kSweepInterval = 30;
// A picture whose visible part has stayed the same this many frames keeps only that part, when it
// is at most this share of the whole (a part grows back to the whole picture when more shows).
constexpr unsigned kStillFramesBeforeCut = 60;
constexpr std::int64_t kCutWhenAtMostPercent = 75;
// Pictures are resized on loading only up to this size; a larger one is drawn stretched.
constexpr int kMaxPictureSide = 4096;
// Changed rectangles kept for the next copy to the output, beyond which it copies everything.
constexpr size_t kMaxPendingRects = 1024;

Uint8 toByte(float component) { return static_cast<Uint8>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f)); }

void smoothAndBlend(SDL_Texture* texture) {
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// On the software renderer a streaming texture is a surface in memory, no larger than a static one,
// whose pixels can be read: turned copies are then rendered from them without SDL's triangles.
// Where each row has ink is measured on the way, unless the picture is opaque.
SDL_Texture* readableTexture(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque, InkRows& ink) {
  if (SDL_HasColorKey(surface)) return nullptr;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
  if (texture && SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch) != 0) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (texture && !opaque && !SDL_MUSTLOCK(argb))
    ink.measure(static_cast<const std::uint32_t*>(argb->pixels), argb->pitch / 4, argb->w, argb->h);
  if (argb != surface) SDL_FreeSurface(argb);
  return texture;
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

// Whether every pixel is fully covering, so it may be copied without blending.
bool isOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask && !surface->format->palette && SDL_HasColorKey(surface) == SDL_FALSE) return true;
  if (surface->format->BytesPerPixel != 4 || !surface->format->Amask || SDL_MUSTLOCK(surface)) return false;
  const Uint32 mask = surface->format->Amask;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}

// A picture resized straight into a readable texture's own pixels, so that the resized copy is not
// held beside the texture; null where the texture cannot be written so (then resized as before).
// Its ink is measured on the way, unless it is opaque.
SDL_Texture* resizedReadableTexture(SDL_Renderer* renderer, SDL_Surface* argb, int width, int height, bool& opaque,
                                    InkRows& ink) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  bool resized = false;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888)) {
      resized = SDL_SoftStretchLinear(argb, nullptr, view, nullptr) == 0;
      if (resized) opaque = isOpaque(view);
      if (resized && !opaque) ink.measure(static_cast<const std::uint32_t*>(pixels), pitch / 4, width, height);
      SDL_FreeSurface(view);
    }
    SDL_UnlockTexture(texture);
  }
  if (!resized) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, FontLibrary& fonts, const ContentArea& area, SDL_Surface* output)
    : renderer_(renderer), output_(output), fonts_(fonts), area_(area), turned_(renderer), copier_(renderer) {
  SDL_RendererInfo info{};
  outputRetains_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && SDL_strcmp(info.name, "software") == 0;
  items_.reserve(512);
  previous_.reserve(512);
  replacing_.reserve(64);
}

Renderer::~Renderer() {
  for (auto& [path, entry] : images_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [object, entry] : texts_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [surface, entry] : videos_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  if (frame_) SDL_DestroyTexture(frame_);
}

// The software renderer's output keeps its pixels between presents; at the frame's own size and
// unscaled it can hold the frame itself, and a second screen-sized copy (4 MiB at 1280x800) is
// not needed.
bool Renderer::drawsStraightToOutput() const {
  if (!outputRetains_) return false;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  return width == area_.screenWidth && height == area_.screenHeight && scaleX == 1 && scaleY == 1 &&
         viewport.x == 0 && viewport.y == 0;
}

SDL_Surface* Renderer::outputSurface() const {
  if (output_) return output_;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  // The same surface the software renderer draws on: SDL keeps one per window until it resizes.
  return window ? SDL_GetWindowSurface(window) : nullptr;
}

// The retained frame at the screen's size: the output itself where it can hold it, else a target
// texture. A new one (a refitted screen, a lost output drawn straight) is redrawn whole.
bool Renderer::prepareFrame() {
  bool sameSize = frameWidth_ == area_.screenWidth && frameHeight_ == area_.screenHeight;
  if (drawsStraightToOutput()) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = nullptr;
    if (!straight_ || !sameSize || outputStale_) {
      frameWidth_ = area_.screenWidth;
      frameHeight_ = area_.screenHeight;
      damage_.setScreen(frameWidth_, frameHeight_);
      previous_.clear();
      redrawAll_ = true;
    }
    straight_ = true;
    outputStale_ = false;
    copier_.setFrame(outputSurface());
    return true;
  }
  straight_ = false;
  copier_.setFrame(nullptr);
  if (frame_ && sameSize) return true;
  if (frame_) SDL_DestroyTexture(frame_);
  frameWidth_ = area_.screenWidth;
  frameHeight_ = area_.screenHeight;
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, frameWidth_, frameHeight_);
  if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  damage_.setScreen(frameWidth_, frameHeight_);
  previous_.clear();
  redrawAll_ = true;
  outputStale_ = true;
  return frame_ != nullptr;
}

bool Renderer::draw(const DrawList& list) {
  ++frameCount_;
  report_ = {};
  bool retained = prepareFrame();
  const float scale = area_.scale;
  toScreen_ = {scale, 0, 0, scale, -area_.screenOriginX * scale, -area_.screenOriginY * scale};

  items_.clear();
  for (const DrawEntry& entry : list.entries()) listEntry(entry);
  if (frameCount_ % kSweepInterval == 0) releaseUnheld();
  keepUnseenChanges();
  const bool turnedCopies = outputRetains_ && pictureCopies_;
  if (turnedCopies) prepareTurnedCopies();

  damage_.clear();
  if (redrawAll_ || !incremental_ || !retained)
    damage_.addAll();
  else
    damage_.compare(previous_, items_, turnedCopies ? &turned_ : nullptr);
  if (!damage_.isEmpty()) coverResampledItems();
  redrawAll_ = false;
  std::swap(previous_, items_);
  if (damage_.isEmpty()) return false;

  findReplacingCopies();
  if (frame_) SDL_SetRenderTarget(renderer_, frame_);
  for (const PixelRect& rect : damage_.rects()) {
    redraw(rect);
    copied_.push_back(rect);
  }
  // Drawn again and again without being copied out (a screenshot's renderer): all of it is new.
  if (copied_.size() > kMaxPendingRects) {
    copied_.clear();
    copied_.push_back(damage_.screen());
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
  report_.drew = true;
  report_.full = damage_.isFull();
  report_.rects = damage_.rects().size();
  report_.pixelsRedrawn = damage_.area();
  return true;
}

void Renderer::copyToOutput() {
  changedOutput_.clear();
  if (!frame_) {  // drawn straight to the output, where the frame's rectangles are the output's
    changedOutput_.swap(copied_);
    copied_.clear();
    return;
  }
  bool whole = outputStale_ || !outputRetains_;
  for (const PixelRect& rect : copied_)
    if (rect == damage_.screen()) whole = true;
  if (whole) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the bands of a window resized out of proportion
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    changedOutput_.push_back({0, 0, width, height});
  } else {
    for (const PixelRect& rect : copied_) {
      SDL_Rect area{rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0};
      SDL_RenderCopy(renderer_, frame_, &area, &area);
      changedOutput_.push_back(outputRect(rect));
    }
  }
  copied_.clear();
  outputStale_ = false;
}

// A rectangle of the frame where the output shows it, scaled and placed as the logical size puts
// it, a pixel wider each side for the smoothing of a scaled copy.
PixelRect Renderer::outputRect(const PixelRect& rect) const {
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const int x0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(viewport.x + rect.x0) * scaleX)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(viewport.y + rect.y0) * scaleY)) - 1);
  const int x1 = std::min(width, static_cast<int>(std::ceil(static_cast<float>(viewport.x + rect.x1) * scaleX)) + 1);
  const int y1 = std::min(height, static_cast<int>(std::ceil(static_cast<float>(viewport.y + rect.y1) * scaleY)) + 1);
  return {x0, y0, x1, y1};
}

// An unblended straight copy writes every pixel it covers whatever was there: what lies below the
// last one that covers the whole rectangle (often the sky) is not drawn, nor the black under it.
void Renderer::findReplacingCopies() {
  replacing_.clear();
  if (!pictureCopies_) return;
  for (size_t i = 0; i < previous_.size(); ++i) {
    const DrawItem& item = previous_[i];
    if (item.texture && !item.prepared && item.opaque && !item.resampled && !item.mirrored) replacing_.push_back(i);
  }
}

void Renderer::redraw(const PixelRect& clip) {
  SDL_Rect area{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
  SDL_RenderSetClipRect(renderer_, &area);
  auto covering = std::find_if(replacing_.rbegin(), replacing_.rend(),
                               [&](size_t i) { return previous_[i].straight.intersected(clip) == clip; });
  size_t first = 0;
  if (covering == replacing_.rend()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  } else {
    first = *covering;
  }
  for (size_t i = first; i < previous_.size(); ++i) {
    const DrawItem& item = previous_[i];
    if (item.box.intersected(clip).isEmpty()) continue;
    report_.pixelsDrawn += drawItem(item, clip);
  }
}

void Renderer::listEntry(const DrawEntry& entry) {
  const DisplayObject& object = *entry.object;
  const Affine& transform = entry.transform;
  const float alpha = entry.alpha;
  switch (object.kind()) {
    case ObjectKind::Group: return;  // never listed: the list holds what its groups hold
    case ObjectKind::Rect: listItem(object, nullptr, 0, transform, object.localBounds(), alpha, false); return;
    case ObjectKind::Image: {
      const auto& image = static_cast<const Image&>(object);
      if (const auto* video = dynamic_cast<const VideoSurface*>(&image)) {
        if (const VideoTexture* entry = videoTexture(*video))
          listItem(object, entry->texture, entry->serial, transform, video->localBounds(), alpha, video->mirrored);
        return;
      }
      if (image.isEmpty()) return;
      const ShownPicture shown = shownPicture(image, toScreen_ * transform);
      if (shown.entry->texture)
        listItem(object, shown.entry->texture, shown.entry->serial, transform, shown.local, alpha, image.mirrored,
                 shown.entry->opaque, &shown.entry->ink);
      return;
    }
    case ObjectKind::Text: {
      const auto& text = static_cast<const Text&>(object);
      if (const TextTexture* entry = textTexture(text, transform))
        listItem(object, entry->texture, entry->serial, transform, text.localBounds(), alpha, text.mirrored, false,
                 &entry->ink);
      return;
    }
  }
}

void Renderer::listItem(const DisplayObject& object, SDL_Texture* texture, std::uint64_t serial,
                        const Affine& transform, const Bounds& local, float alpha, bool mirrored, bool opaque,
                        const InkRows* ink) {
  if (local.empty) return;
  DrawItem item;
  item.object = &object;
  item.texture = texture;
  item.content = serial;
  item.transform = toScreen_ * transform;
  item.local = local;
  item.r = toByte(object.tint.r);
  item.g = toByte(object.tint.g);
  item.b = toByte(object.tint.b);
  item.a = toByte(alpha);
  if (item.a == 0) return;
  item.mirrored = mirrored;
  item.opaque = opaque && item.a == 255;
  if (ink && !ink->isEmpty()) item.ink = ink;
  Bounds screen = transformBounds(local, item.transform);
  const Affine& m = item.transform;
  const bool unrotated = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
  // Filtering reaches a pixel beyond the covered ones; a turned copy's smoothed edge a little more.
  const int margin = unrotated ? 1 : 3;
  const PixelRect whole{
      static_cast<int>(std::floor(screen.xMin)) - margin, static_cast<int>(std::floor(screen.yMin)) - margin,
      static_cast<int>(std::ceil(screen.xMax)) + margin, static_cast<int>(std::ceil(screen.yMax)) + margin};
  item.box = whole.intersected({0, 0, area_.screenWidth, area_.screenHeight});
  if (item.box.isEmpty()) return;
  if (texture) {
    SDL_QueryTexture(texture, nullptr, nullptr, &item.textureWidth, &item.textureHeight);
    item.resampled = !unrotated || !(std::fabs(screen.width() - static_cast<float>(item.textureWidth)) <= 1 &&
                                     std::fabs(screen.height() - static_cast<float>(item.textureHeight)) <= 1);
    if (!item.resampled) {
      const Point centre = item.transform.apply(local.center());
      const int x0 = static_cast<int>(std::lround(centre.x - static_cast<float>(item.textureWidth) / 2));
      const int y0 = static_cast<int>(std::lround(centre.y - static_cast<float>(item.textureHeight) / 2));
      item.straight = {x0, y0, x0 + item.textureWidth, y0 + item.textureHeight};
      // On the software renderer a straight copy's opaque texels land unchanged, tinted or not.
      item.hides = outputRetains_ && pictureCopies_ && !mirrored && item.a == 255 && (item.opaque || item.ink);
    }
  }
  items_.push_back(item);
}

// An object that moved too little to alter a pixel stays listed as it was last drawn: nothing to
// redraw, and every later redraw, partial or whole, draws it alike.
void Renderer::keepUnseenChanges() {
  drawnIndex_.clear();
  for (size_t i = 0; i < previous_.size(); ++i) drawnIndex_.emplace(previous_[i].object, i);
  for (DrawItem& item : items_) {
    auto found = drawnIndex_.find(item.object);
    if (found != drawnIndex_.end() && drawsAlike(previous_[found->second], item)) item = previous_[found->second];
  }
}

// Done after the unseen changes are kept, so a copy is rendered for what is actually drawn.
void Renderer::prepareTurnedCopies() {
  const PixelRect screen{0, 0, area_.screenWidth, area_.screenHeight};
  for (DrawItem& item : items_) {
    if (!item.resampled || !item.texture) continue;
    turned_.prepare(item, frameCount_, screen);
    if (item.prepared) item.box = item.preparedRect.intersected(screen);
  }
}

// A resampled copy redrawn in part samples its picture at other places than a whole one would, so
// damage that cuts one grows to hold all of it. A turned copy is drawn straight and may be cut.
void Renderer::coverResampledItems() {
  bool grew = true;
  for (int round = 0; grew && round < 8 && !damage_.isFull(); ++round) {
    grew = false;
    for (const DrawItem& item : items_) {
      if (!item.resampled || item.prepared) continue;
      if (damage_.touches(item.box) && !damage_.covers(item.box)) {
        damage_.add(item.box);
        grew = true;
      }
    }
  }
}

// Returns the pixels drawn inside the clip.
std::int64_t Renderer::drawItem(const DrawItem& item, const PixelRect& clip) {
  ++report_.operations;
  if (item.prepared) return turned_.draw(item, clip, inkOnly_, copier_);
  // SDL's software renderer turns or stretches a copy through temporary surfaces, which costs more
  // than its triangles (bench/README.md); a GPU renderer does either at once.
  bool copy = pictureCopies_ && (!item.resampled || !outputRetains_);
  std::int64_t drawn = item.box.intersected(clip).area();
  if (!copy || !drawCopy(item, clip, drawn)) drawTriangles(item);
  return drawn;
}

// A transform without skew is a rotation, two scales and perhaps a mirror: a rectangle copy,
// rotated when it must be.
bool Renderer::drawCopy(const DrawItem& item, const PixelRect& clip, std::int64_t& drawn) {
  const Affine& m = item.transform;
  float ax = m.a, ay = m.b;
  const float cx = m.c, cy = m.d;
  const float xScale0 = std::hypot(ax, ay), yScale = std::hypot(cx, cy);
  if (xScale0 <= 0 || yScale <= 0) return true;  // collapsed: nothing to draw
  if (std::fabs(ax * cx + ay * cy) > 1e-4f * xScale0 * yScale) return false;
  bool flip = item.mirrored;
  if (ax * cy - ay * cx < 0) {  // a mirror: the same as a flipped picture turned the other way
    ax = -ax;
    ay = -ay;
    flip = !flip;
  }
  const Bounds& local = item.local;
  const float width = (local.xMax - local.xMin) * xScale0, height = (local.yMax - local.yMin) * yScale;
  const Point centre = m.apply(local.center());
  const SDL_FRect target{centre.x - width / 2, centre.y - height / 2, width, height};
  double angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979;
  if (std::fabs(angle) < 1e-3) angle = 0;

  if (!item.texture) {
    if (angle != 0) return false;
    SDL_SetRenderDrawColor(renderer_, item.r, item.g, item.b, item.a);
    SDL_RenderFillRectF(renderer_, &target);
    return true;
  }
  auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(item.texture));
  SDL_SetTextureColorMod(texture, item.r, item.g, item.b);
  SDL_SetTextureAlphaMod(texture, item.a);
  // A straight copy of an opaque, unfaded picture replaces what is below: no blending needed.
  SDL_SetTextureBlendMode(texture,
                          item.opaque && !item.resampled && angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (angle == 0 && !item.resampled) {
    // At the picture's own size: a straight copy to whole pixels.
    const SDL_Rect straight{item.straight.x0, item.straight.y0, item.textureWidth, item.textureHeight};
    if (flip) {
      SDL_RenderCopyEx(renderer_, texture, nullptr, &straight, 0, nullptr, SDL_FLIP_HORIZONTAL);
    } else if (item.ink && inkOnly_ && item.ink->height() == straight.h) {
      // Only where it has ink: the clear rest would leave the frame as it is.
      drawn = 0;
      item.ink->cover(straight.x, straight.y, clip.intersected(item.box), [&](const PixelRect& part) {
        const SDL_Rect from{part.x0 - straight.x, part.y0 - straight.y, part.x1 - part.x0, part.y1 - part.y0};
        const SDL_Rect to{part.x0, part.y0, from.w, from.h};
        copier_.copy(texture, from, to, clip);
        drawn += part.area();
      });
    } else {
      copier_.copy(texture, {0, 0, straight.w, straight.h}, straight, clip);
    }
  } else if (angle == 0 && !flip)
    SDL_RenderCopyF(renderer_, texture, nullptr, &target);
  else
    SDL_RenderCopyExF(renderer_, texture, nullptr, &target, angle, nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  return true;
}

void Renderer::drawTriangles(const DrawItem& item) {
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  const Bounds& b = item.local;
  const Point corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  const float left = item.mirrored ? 1.0f : 0.0f, right = 1.0f - left;
  const SDL_FPoint uv[4] = {{left, 0}, {right, 0}, {right, 1}, {left, 1}};
  const SDL_Color color{item.r, item.g, item.b, item.a};
  for (int i = 0; i < 4; ++i) {
    Point screen = item.transform.apply(corners[i]);
    vertices_[i].position = {screen.x, screen.y};
    vertices_[i].color = color;
    vertices_[i].tex_coord = uv[i];
  }
  auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(item.texture));
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), 4, kIndices, 6);
}

Renderer::ShownPicture Renderer::shownPicture(const Image& image, const Affine& toScreen) {
  ImageBinding& binding = imageBindings_[&image];
  binding.lastFrame = frameCount_;
  // A refitted screen of another scale decodes it again at its new size.
  if (!binding.entry || binding.object.expired() || binding.scale != area_.scale) {
    // Decoded at the size the object has on screen, so that drawing it is a straight copy.
    binding = {};
    binding.lastFrame = frameCount_;
    binding.object = image.weak_from_this();
    binding.scale = area_.scale;
    binding.filePath = image.filePath();
    binding.width = static_cast<int>(std::lround(image.width() * area_.scale));
    binding.height = static_cast<int>(std::lround(image.height() * area_.scale));
    binding.wholeKey = binding.filePath + "|" + std::to_string(binding.width) + "x" + std::to_string(binding.height);
    holdWhole(binding);
  }
  const Bounds local = image.localBounds();
  if (!binding.entry->texture || image.mirrored) {
    if (binding.cut) holdWhole(binding);
    return {binding.entry, local};
  }
  const int width = binding.wholeWidth, height = binding.wholeHeight;
  const std::optional<PixelRect> visible =
      visiblePart(toScreen, local, width, height, area_.screenWidth, area_.screenHeight);
  if (binding.cut && (!visible || visible->intersected(binding.part) != *visible)) {
    // One that turns or changes size now and then would be decoded again each time: kept whole.
    if (!visible) binding.keepWhole = true;
    holdWhole(binding);
  }
  if (visible && !binding.keepWhole) {
    binding.stillFrames = *visible == binding.lastVisible ? binding.stillFrames + 1 : 0;
    binding.lastVisible = *visible;
    const std::int64_t held = binding.cut ? binding.part.area() : std::int64_t{width} * height;
    if (binding.stillFrames >= kStillFramesBeforeCut && !visible->isEmpty() &&
        visible->area() * 100 <= held * kCutWhenAtMostPercent) {
      binding.stillFrames = 0;
      if (binding.cut || !isShared(binding, binding.key)) holdPart(binding, *visible);
    }
  }
  if (!binding.cut) return {binding.entry, local};
  return {binding.entry, partBounds(toScreen, local, width, height, binding.part)};
}

void Renderer::holdWhole(ImageBinding& binding) {
  const std::string before = binding.cut ? binding.key : std::string();
  binding.entry = &loadImage(binding.wholeKey, binding.filePath, binding.width, binding.height);
  binding.key = binding.wholeKey;
  if (!before.empty()) letGoUnlessHeld(binding, before);
  binding.wholeWidth = binding.entry->width;
  binding.wholeHeight = binding.entry->height;
  binding.cut = false;
  binding.stillFrames = 0;
}

// Whether another object holds the picture `key`: cutting the whole would then hold more, not less.
bool Renderer::isShared(const ImageBinding& binding, const std::string& key) const {
  for (const auto& [image, other] : imageBindings_)
    if (&other != &binding && other.key == key) return true;
  return false;
}

// The part is copied out of what is already held, so cutting decodes nothing.
void Renderer::holdPart(ImageBinding& binding, const PixelRect& part) {
  std::string key = binding.wholeKey + "|" + std::to_string(part.x0) + "," + std::to_string(part.y0) + "," +
                    std::to_string(part.x1) + "," + std::to_string(part.y1);
  auto it = images_.find(key);
  if (it == images_.end()) {
    const PixelRect from = binding.cut ? PixelRect{part.x0 - binding.part.x0, part.y0 - binding.part.y0,
                                                   part.x1 - binding.part.x0, part.y1 - binding.part.y0}
                                       : part;
    SDL_Texture* texture = copyPart(binding.entry->texture, from);
    if (!texture) return;
    ImageTexture entry;
    entry.texture = texture;
    entry.serial = nextSerial_++;
    entry.opaque = binding.entry->opaque;
    entry.width = part.x1 - part.x0;
    entry.height = part.y1 - part.y0;
    it = images_.emplace(std::move(key), entry).first;
  }
  const std::string before = binding.key;
  binding.entry = &it->second;
  binding.key = it->first;
  binding.part = part;
  binding.cut = true;
  letGoUnlessHeld(binding, before);
}

// What a binding held before goes now rather than at the next sweep, so that the two are not held
// together for long.
void Renderer::letGoUnlessHeld(const ImageBinding& binding, const std::string& key) {
  if (isShared(binding, key)) return;
  auto held = images_.find(key);
  if (held == images_.end()) return;
  if (held->second.texture) SDL_DestroyTexture(held->second.texture);
  images_.erase(held);
}

SDL_Texture* Renderer::copyPart(SDL_Texture* source, const PixelRect& part) {
  Uint32 format = 0;
  int access = 0;
  if (SDL_QueryTexture(source, &format, &access, nullptr, nullptr) != 0) return nullptr;
  const int width = part.x1 - part.x0, height = part.y1 - part.y0;
  // A readable picture's part stays readable, so that it is copied as its whole would be.
  if (access == SDL_TEXTUREACCESS_STREAMING && format == SDL_PIXELFORMAT_ARGB8888) {
    void* from = nullptr;
    int fromPitch = 0;
    if (SDL_LockTexture(source, nullptr, &from, &fromPitch) != 0) return nullptr;
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    const auto* start = static_cast<const std::uint8_t*>(from) + part.y0 * fromPitch + part.x0 * 4;
    if (copy && SDL_UpdateTexture(copy, nullptr, start, fromPitch) != 0) {
      SDL_DestroyTexture(copy);
      copy = nullptr;
    }
    SDL_UnlockTexture(source);
    if (copy) smoothAndBlend(copy);
    return copy;
  }
  SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!copy) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool copied = SDL_SetRenderTarget(renderer_, copy) == 0;
  if (copied) {
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    const SDL_Rect from{part.x0, part.y0, width, height};
    copied = SDL_RenderCopy(renderer_, source, &from, nullptr) == 0;
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderTarget(renderer_, target);
  if (!copied) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  smoothAndBlend(copy);
  return copy;
}

std::size_t Renderer::cachedImageBytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, entry] : images_) bytes += std::size_t{4} * entry.width * entry.height;
  return bytes;
}

const Renderer::ImageTexture& Renderer::loadImage(const std::string& key, const std::string& filePath, int width,
                                                  int height) {
  auto it = images_.find(key);
  if (it != images_.end()) return it->second;
  ImageTexture entry;
  SDL_Surface* surface = IMG_Load(filePath.c_str());
  bool resize = surface && width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
                (surface->w != width || surface->h != height);
  // Converted where it would be anyway (to resize, or to read back), and the file's own pixels
  // freed before the next copy is made: a screen-wide picture was held three times over for a
  // moment, the peak of a board's deal.
  // Opaque as the file is, unless resized (then as the resized pixels are).
  std::optional<bool> fileOpaque;
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888 &&
      (resize || (outputRetains_ && !SDL_HasColorKey(surface)))) {
    if (!resize) fileOpaque = isOpaque(surface);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      SDL_FreeSurface(surface);
      surface = argb;
    }
    resize = resize && argb;
  }
  if (resize && outputRetains_) {
    entry.texture = resizedReadableTexture(renderer_, surface, width, height, entry.opaque, entry.ink);
    if (entry.texture) {
      SDL_FreeSurface(surface);
      smoothAndBlend(entry.texture);
      entry.width = width;
      entry.height = height;
      entry.serial = nextSerial_++;
      return images_.emplace(key, entry).first->second;
    }
  }
  if (resize) {
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (sized && SDL_SoftStretchLinear(surface, nullptr, sized, nullptr) == 0) {
      SDL_FreeSurface(surface);
      surface = sized;
      sized = nullptr;
    }
    SDL_FreeSurface(sized);
  }
  if (surface) {
    entry.opaque = fileOpaque ? *fileOpaque : isOpaque(surface);
    entry.width = surface->w;
    entry.height = surface->h;
    if (outputRetains_) entry.texture = readableTexture(renderer_, surface, entry.opaque, entry.ink);
    if (!entry.texture) entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (entry.texture) smoothAndBlend(entry.texture);
  }
  entry.serial = nextSerial_++;
  return images_.emplace(key, entry).first->second;
}

const Renderer::TextTexture* Renderer::textTexture(const Text& text, const Affine& transform) {
  if (text.text().empty() || text.fontSize() <= 0) return nullptr;
  // Rendered at the size it shows at, so it stays crisp when scaled up or on dense screens.
  float objectScale = std::sqrt(std::max(transform.a * transform.a + transform.b * transform.b,
                                         transform.c * transform.c + transform.d * transform.d));
  long wanted = std::lround(text.fontSize() * area_.scale * objectScale);
  int pixelSize = static_cast<int>(std::clamp<long>(wanted, 1, kMaxTextPixelSize));

  TextTexture& entry = texts_[&text];
  entry.lastFrame = frameCount_;
  // A fresh entry has no object yet and counts as expired.
  bool current = !entry.object.expired() && entry.pixelSize == pixelSize && entry.align == text.align &&
                 entry.text == text.text() && entry.fontFile == text.fontFile();
  if (current) return entry.texture ? &entry : nullptr;

  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.object = text.weak_from_this();
  entry.text = text.text();
  entry.fontFile = text.fontFile();
  entry.pixelSize = pixelSize;
  entry.align = text.align;
  entry.ink = {};
  entry.texture = renderText(text, pixelSize, entry.ink);
  entry.serial = nextSerial_++;
  return entry.texture ? &entry : nullptr;
}

SDL_Texture* Renderer::renderText(const Text& text, int pixelSize, InkRows& ink) {
  TTF_Font* font = fonts_.font(text.fontFile(), pixelSize);
  if (!font) return nullptr;
  SDL_Surface* surface = renderLines(font, text.text(), text.align);
  if (!surface) return nullptr;
  SDL_Texture* texture = outputRetains_ ? readableTexture(renderer_, surface, false, ink) : nullptr;
  if (!texture) texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) smoothAndBlend(texture);
  return texture;
}

const Renderer::VideoTexture* Renderer::videoTexture(const VideoSurface& surface) {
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
    entry.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame->width, frame->height);
    if (entry.texture) smoothAndBlend(entry.texture);
  }
  if (entry.texture && entry.shown != frame) {
    SDL_UpdateTexture(entry.texture, nullptr, frame->rgba.data(), frame->width * 4);
    entry.shown = frame;
    entry.serial = nextSerial_++;
  }
  return entry.texture ? &entry : nullptr;
}

// Pictures no live display object holds go; objects removed from the stage hold nothing.
void Renderer::releaseUnheld() {
  turned_.releaseUnused(frameCount_);
  held_.clear();
  for (auto it = imageBindings_.begin(); it != imageBindings_.end();) {
    auto object = it->second.object.lock();
    if (!object || object->isRemoved() || frameCount_ - it->second.lastFrame > kPictureIdleFrames) {
      it = imageBindings_.erase(it);
    } else {
      held_.insert(it->second.key);
      ++it;
    }
  }
  for (auto it = images_.begin(); it != images_.end();) {
    if (held_.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    it = images_.erase(it);
  }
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
    bool gone = !object || object->isRemoved() || frameCount_ - it->second.lastFrame > kTextIdleFrames;
    if (gone) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
