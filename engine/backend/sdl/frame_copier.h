#pragma once
// Straight copies onto the software renderer's frame. Where SDL would take its slow generic path
// (a tinted or faded blended copy) or a per-pixel masking one (an opaque copy into a frame without
// alpha), the copy is made here on the frame's own pixels with SDL's arithmetic (straight_blend.h);
// every other copy, and every copy while the frame is not a surface in memory, is SDL's.
#include <SDL.h>

#include "engine/display/draw_item.h"

namespace engine {

class FrameCopier {
 public:
  explicit FrameCopier(SDL_Renderer* renderer) : renderer_(renderer) {}

  // The surface the renderer draws on for this frame, at scale 1 with no viewport offset; null
  // when it draws on anything else (a render target, a GPU's output).
  void setFrame(SDL_Surface* frame);
  // For comparisons: every copy left to SDL.
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // As SDL_RenderCopy(texture, &from, &to) with the texture's modulation and blend mode, `to`
  // being `from`'s size and the renderer's clip rectangle being `clip`.
  void copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, const PixelRect& clip);

 private:
  SDL_Renderer* renderer_;
  SDL_Surface* frame_ = nullptr;
  bool frameHasAlpha_ = false;
  bool enabled_ = true;
};

}  // namespace engine
