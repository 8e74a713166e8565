#pragma once
// Which part of a picture can show on screen, so that a wide picture of which the screen shows
// only a band (a backdrop wider than the screen, a panel slid mostly below it) need not be held
// whole. Only a straight copy (unturned, unmirrored, drawn at its picture's own size) is cut.
#include <optional>

#include "engine/display/draw_item.h"
#include "engine/display/geometry.h"

namespace engine {

// The picture's pixels (in a `pictureWidth` by `pictureHeight` picture drawn over `local` with
// `toScreen`) that fall on a `screenWidth` by `screenHeight` screen, with a margin for filtering;
// empty when none do, nothing when the picture is not drawn as a straight copy.
std::optional<PixelRect> visiblePart(const Affine& toScreen, const Bounds& local, int pictureWidth, int pictureHeight,
                                     int screenWidth, int screenHeight);

// The local rectangle over which `part` of the picture is drawn so that its pixels land on the
// same screen pixels as they do when the whole picture is drawn (a straight copy to whole pixels).
Bounds partBounds(const Affine& toScreen, const Bounds& local, int pictureWidth, int pictureHeight,
                  const PixelRect& part);

}  // namespace engine
