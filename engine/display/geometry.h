#pragma once
// Points, bounds and 2D affine transforms in content units (x right, y down).
#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
  float x = 0;
  float y = 0;
};

struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool empty = true;

  void include(Point p) {
    if (empty) {
      xMin = xMax = p.x;
      yMin = yMax = p.y;
      empty = false;
      return;
    }
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  void include(const Bounds& other) {
    if (other.empty) return;
    include(Point{other.xMin, other.yMin});
    include(Point{other.xMax, other.yMax});
  }
  float width() const { return empty ? 0 : xMax - xMin; }
  float height() const { return empty ? 0 : yMax - yMin; }
  Point center() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
  bool contains(Point p) const { return !empty && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  Affine inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // Translate, then rotate (degrees, clockwise on screen since y points down), then scale.
  static Affine compose(float x, float y, float rotationDegrees, float xScale, float yScale) {
    float radians = rotationDegrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
  }
  static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
};

// The axis-aligned bounds of a rectangle's four corners after a transform.
inline Bounds transformBounds(const Bounds& local, const Affine& transform) {
  Bounds result;
  if (local.empty) return result;
  result.include(transform.apply({local.xMin, local.yMin}));
  result.include(transform.apply({local.xMax, local.yMin}));
  result.include(transform.apply({local.xMin, local.yMax}));
  result.include(transform.apply({local.xMax, local.yMax}));
  return result;
}

struct Color {
  float r = 1, g = 1, b = 1;
  // From 0–255 components, the way the game writes its colours.
  static Color rgb255(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
};

}  // namespace engine
