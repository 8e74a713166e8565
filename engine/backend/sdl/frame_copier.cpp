#include "engine/backend/sdl/frame_copier.h"

#include <algorithm>
#include <cstdint>

#include "engine/backend/sdl/straight_blend.h"

namespace engine {

void FrameCopier::setFrame(SDL_Surface* frame) {
  frame_ = nullptr;
  if (!frame || !frame->pixels || SDL_MUSTLOCK(frame) || frame->pitch % 4 != 0) return;
  const Uint32 format = frame->format->format;
  if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return;
  frame_ = frame;
  frameHasAlpha_ = format == SDL_PIXELFORMAT_ARGB8888;
}

void FrameCopier::copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, const PixelRect& clip) {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  bool ours = enabled_ && frame_ && SDL_QueryTexture(texture, &format, &access, &width, &height) == 0 &&
              format == SDL_PIXELFORMAT_ARGB8888 && access == SDL_TEXTUREACCESS_STREAMING &&
              SDL_GetTextureColorMod(texture, &r, &g, &b) == 0 && SDL_GetTextureAlphaMod(texture, &a) == 0 &&
              SDL_GetTextureBlendMode(texture, &blend) == 0;
  const bool modulated = r != 255 || g != 255 || b != 255 || a != 255;
  // The two paths SDL takes one pixel at a time; its unmodulated blend and its plain copies are
  // quicker than these would be.
  const bool blended = blend == SDL_BLENDMODE_BLEND && modulated;
  const bool masked = blend == SDL_BLENDMODE_NONE && !modulated && !frameHasAlpha_;
  ours = ours && (blended || masked);
  void* pixels = nullptr;
  int pitch = 0;
  if (ours) SDL_RenderFlush(renderer_);  // what SDL was asked to draw before goes below
  if (!ours || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
    SDL_RenderCopy(renderer_, texture, &from, &to);
    return;
  }
  // Clipped as SDL clips a blit: to the source, the clip and the frame, keeping source and
  // destination in step.
  PixelRect part{to.x, to.y, to.x + to.w, to.y + to.h};
  part = part.intersected({to.x - from.x, to.y - from.y, to.x - from.x + width, to.y - from.y + height});
  part = part.intersected(clip).intersected({0, 0, frame_->w, frame_->h});
  if (!part.isEmpty()) {
    const int sourceX = from.x + (part.x0 - to.x), sourceY = from.y + (part.y0 - to.y);
    const int count = part.x1 - part.x0;
    const auto* source = static_cast<const std::uint32_t*>(pixels);
    auto* frame = static_cast<std::uint32_t*>(frame_->pixels);
    const std::ptrdiff_t sourceStride = pitch / 4, frameStride = frame_->pitch / 4;
    const Modulation modulation{r, g, b, a};
    for (int y = part.y0; y < part.y1; ++y) {
      const std::uint32_t* sourceRow = source + (sourceY + y - part.y0) * sourceStride + sourceX;
      std::uint32_t* frameRow = frame + y * frameStride + part.x0;
      if (blended)
        blendModulatedRow(sourceRow, frameRow, count, modulation, frameHasAlpha_);
      else
        copyOpaqueRow(sourceRow, frameRow, count);
    }
  }
  SDL_UnlockTexture(texture);
}

}  // namespace engine
