#pragma once
// A picture turned onto a canvas as the two triangles SDL's software renderer makes of a quad,
// pixel for pixel the same (whole-pixel corners, nearest texel, the top-left fill rule), but with
// its texel steps carried from pixel to pixel instead of two 64-bit divisions each.
#include <cstdint>

namespace engine {

struct QuadCorner {
  float x = 0, y = 0;  // on the canvas
};

struct QuadSource {
  const std::uint32_t* pixels = nullptr;
  int stride = 0;  // pixels from one row to the next
  int width = 0, height = 0;
  bool mirrored = false;
};

// Corners in the order min-min, max-min, max-max, min-max of the picture (before any mirror).
// Writes the covered pixels of the canvas's rows [rowFrom, rowTo) and columns [columnFrom, width),
// leaving the rest (each pixel the same as when the whole quad is drawn); `canvas` points at row
// rowFrom, column 0, rows `stride` pixels apart. A clear texel is written as 0, whatever its
// colour, so that copies compare by what shows. Returns false, writing nothing, for a quad SDL
// would draw another way (an upright rectangle).
bool rasteriseQuad(const QuadSource& source, const QuadCorner (&corners)[4], std::uint32_t* canvas, int stride,
                   int width, int rowFrom, int rowTo, int columnFrom = 0);

}  // namespace engine
