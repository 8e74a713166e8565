#pragma once
// Where a touch on the rating or promotion upfront screen counts: the window opens the parental
// gate, the dimmed surround (and the window's outer margins) closes the screen. The two areas
// overlap along the window's bottom and left edges; the dispatcher gives such a touch to the
// window, so one touch never both opens the gate and closes the screen.

namespace flindle {

// halfW and halfH: half the content width and height.
bool inUpfrontWindowArea(float x, float y, float halfW, float halfH);
bool inUpfrontExitArea(float x, float y, float halfW, float halfH);

}  // namespace flindle
