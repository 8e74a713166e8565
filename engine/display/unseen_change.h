#pragma once
// Whether an object's new drawing state could alter any pixel of the one last drawn. Animations
// move most objects by a fraction of a pixel a frame; such a step is not worth a redraw.
#include "engine/display/draw_item.h"

namespace engine {

// How far (in screen pixels) any corner may move before the object counts as moved.
inline constexpr float kUnseenShift = 0.5f;

// True when `next` draws the same picture, tint and alpha as `drawn`, and no corner of it lies
// kUnseenShift or more from where `drawn` put it (a picture copied at its own size: when it lands
// on the same whole pixels). The caller keeps drawing `drawn` then, so that a partial redraw and
// a whole one still agree; the shift never builds up beyond kUnseenShift.
bool drawsAlike(const DrawItem& drawn, const DrawItem& next);

}  // namespace engine
