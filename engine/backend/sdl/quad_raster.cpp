/*
 * Fills a quad in whole-number arithmetic, split along the diagonal from corner 0 to corner 2. The
 * entry point turns down quads it can't take before any pixel is written, then fills each half on
 * its own. In each row, edge functions give the run of covered pixels, and the same values, as
 * corner weights, give the first texel; quotients and remainders then carry it along the run.
 * Clipping moves where a run starts, not which texel a pixel gets.
 */
#include "engine/backend/sdl/quad_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

// Corners in half pixels, as SDL keeps them: truncated to whole pixels, then doubled.
struct Fixed {
  int x = 0, y = 0;
};

// Twice the signed area of a, b and the point, positive when they turn clockwise on screen (y
// grows downwards).
long long cross(const Fixed& a, const Fixed& b, long long cx, long long cy) {
  return static_cast<long long>(b.x - a.x) * (cy - a.y) - static_cast<long long>(b.y - a.y) * (cx - a.x);
}

// Clockwise, a top edge runs right and a left edge runs up; the other winding reverses both.
bool isTopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A value a / d (d > 0) rounded down, carried along a row in whole steps and a remainder.
struct Stepper {
  long long quotient = 0, remainder = 0, stepQuotient = 0, stepRemainder = 0, divisor = 1;
  // Division in C++ truncates toward zero, so negatives need correcting: -7 / 2 gives -3, floored
  // to -4, which leaves remainder 1. Remainders thus stay in [0, d).
  static long long floorDiv(long long a, long long d) { return a / d - ((a % d != 0) && ((a < 0) != (d < 0))); }
  void start(long long value, long long step, long long d) {
    divisor = d;
    quotient = floorDiv(value, d);
    remainder = value - quotient * d;
    stepQuotient = floorDiv(step, d);
    stepRemainder = step - stepQuotient * d;
  }
  void advance() {
    quotient += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++quotient;
    }
  }
};

void triangle(const QuadSource& source, Fixed d0, Fixed d1, Fixed d2, Fixed s0, Fixed s1, Fixed s2,
              std::uint32_t* canvas, int stride, int width, int rowFrom, int rowTo, int columnFrom) {
  long long area = cross(d0, d1, d2.x, d2.y);
  // A collapsed triangle covers nothing, and area is the divisor further down.
  if (area == 0) return;
  // Texel coordinates reach their largest value included, so the far edge is one less.
  const int maxX = std::max({s0.x, s1.x, s2.x}), minX = std::min({s0.x, s1.x, s2.x});
  const int maxY = std::max({s0.y, s1.y, s2.y}), minY = std::min({s0.y, s1.y, s2.y});
  for (Fixed* s : {&s0, &s1, &s2}) {
    if (maxX > minX && s->x == maxX) --s->x;
    if (maxY > minY && s->y == maxY) --s->y;
  }
  const int fxMin = std::min({d0.x, d1.x, d2.x}), fxMax = std::max({d0.x, d1.x, d2.x});
  const int fyMin = std::min({d0.y, d1.y, d2.y}), fyMax = std::max({d0.y, d1.y, d2.y});
  int x0 = fxMin >> 1, y0 = fyMin >> 1;
  int x1 = x0 + ((fxMax - fxMin) >> 1), y1 = y0 + ((fyMax - fyMin) >> 1);
  x0 = std::max(x0, std::max(columnFrom, 0));
  y0 = std::max(y0, rowFrom);
  x1 = std::min(x1, width);
  y1 = std::min(y1, rowTo);
  if (x0 >= x1 || y0 >= y1) return;

  const bool clockwise = area > 0;
  const long long sign = clockwise ? 1 : -1;
  area = std::llabs(area);
  // Edge values step per pixel (two half pixels); started at the first pixel's centre.
  const long long e0x = sign * 2 * (d1.y - d2.y), e1x = sign * 2 * (d2.y - d0.y), e2x = sign * 2 * (d0.y - d1.y);
  const long long e0y = sign * 2 * (d2.x - d1.x), e1y = sign * 2 * (d0.x - d2.x), e2y = sign * 2 * (d1.x - d0.x);
  // Corners are even in half pixels, so a pixel's centre is the odd number between: pixel 3 has
  // its centre at 7.
  const long long px = 2LL * x0 + 1, py = 2LL * y0 + 1;
  long long w0Row = sign * cross(d1, d2, px, py), w1Row = sign * cross(d2, d0, px, py),
            w2Row = sign * cross(d0, d1, px, py);
  // A centre exactly on an edge has value 0; the -1 pushes it outside unless the edge is top or
  // left, so two triangles of one winding never both draw their shared diagonal.
  const long long b0 = isTopLeft(d1, d2, clockwise) ? 0 : -1, b1 = isTopLeft(d2, d0, clockwise) ? 0 : -1,
                  b2 = isTopLeft(d0, d1, clockwise) ? 0 : -1;
  // The three weights add up to area, so the third is folded into the base and two are enough.
  const long long u0 = s0.x - s2.x, u1 = s1.x - s2.x, v0 = s0.y - s2.y, v1 = s1.y - s2.y;
  const long long uBase = static_cast<long long>(s2.x) * area, vBase = static_cast<long long>(s2.y) * area;

  const int last = x1 - x0 - 1;
  for (int y = y0; y < y1; ++y, w0Row += e0y, w1Row += e1y, w2Row += e2y) {
    // The triangle is convex: the row's pixels inside it are one run, found from each edge.
    int from = 0, to = last;
    // Solves value + x * step >= 0 for x. With value -5 and step 4 the run starts at 2; with value
    // 7 and step -4 it ends at 1. Setting to = -1 empties the row.
    for (const auto& [value, step] : {std::pair{w0Row + b0, e0x}, std::pair{w1Row + b1, e1x}, std::pair{w2Row + b2, e2x}}) {
      if (step > 0) {
        if (value < 0) from = static_cast<int>(std::max<long long>(from, (-value + step - 1) / step));
      } else if (step < 0) {
        to = value < 0 ? -1 : static_cast<int>(std::min<long long>(to, value / -step));
      } else if (value < 0) {
        to = -1;
      }
    }
    if (from > to) continue;
    // The bias decides coverage only, so the weights are taken without it.
    const long long w0 = w0Row + from * e0x, w1 = w1Row + from * e1x;
    Stepper u, v;
    u.start(w0 * u0 + w1 * u1 + uBase, e0x * u0 + e1x * u1, area);
    v.start(w0 * v0 + w1 * v1 + vBase, e0x * v0 + e1x * v1, area);
    std::uint32_t* out = canvas + static_cast<long long>(y - rowFrom) * stride + x0;
    // The texel's index is stepped along with the two coordinates rather than computed anew.
    const long long sourceStride = source.stride, wholeStep = v.stepQuotient * sourceStride + u.stepQuotient;
    long long index = v.quotient * sourceStride + u.quotient, uRest = u.remainder, vRest = v.remainder;
    for (int x = from; x <= to; ++x) {
      const std::uint32_t texel = source.pixels[index];
      out[x] = texel >= 0x01000000u ? texel : 0u;
      index += wholeStep;
      // Steps were floored, so a carry only ever adds, even when moving backwards: -1 over an area
      // of 4 is -1 whole and 3 left over.
      uRest += u.stepRemainder;
      if (uRest >= area) {
        uRest -= area;
        ++index;
      }
      vRest += v.stepRemainder;
      if (vRest >= area) {
        vRest -= area;
        index += sourceStride;
      }
    }
  }
}

}  // namespace

bool rasteriseQuad(const QuadSource& source, const QuadCorner (&corners)[4], std::uint32_t* canvas, int stride,
                   int width, int rowFrom, int rowTo, int columnFrom) {
  if (!source.pixels || source.width <= 0 || source.height <= 0) return false;
  // SDL draws a quad with upright sides as a rectangle copy, not as triangles.
  const QuadCorner* c = corners;
  // The second pattern is a quarter turn. Both compare the corners before truncation.
  const bool upright = (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
                       (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
  if (upright) return false;
  Fixed d[4];
  for (int i = 0; i < 4; ++i) {
    // Written as a negation so that NaN is refused too; the limit keeps the casts to int in range.
    if (!(std::fabs(corners[i].x) < 1e6f && std::fabs(corners[i].y) < 1e6f)) return false;
    d[i] = {static_cast<int>(corners[i].x) * 2, static_cast<int>(corners[i].y) * 2};
  }
  const int left = source.mirrored ? source.width : 0, right = source.width - left;
  const Fixed s[4] = {{left, 0}, {right, 0}, {right, source.height}, {left, source.height}};
  triangle(source, d[0], d[1], d[2], s[0], s[1], s[2], canvas, stride, width, rowFrom, rowTo, columnFrom);
  triangle(source, d[0], d[2], d[3], s[0], s[2], s[3], canvas, stride, width, rowFrom, rowTo, columnFrom);
  return true;
}

}  // namespace engine
