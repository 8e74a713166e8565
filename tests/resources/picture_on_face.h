#pragma once
// A card picture drawn on the blank card face the way the display draws it (scaled down with area
// averaging, tinted, centred, blended over the face), and the contrast of the picture's outline
// ring against the face under it, by the WCAG relative-luminance formula.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace picture_contrast {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // 0–1, colour not premultiplied
};

struct Picture {
  int w = 0, h = 0;
  std::vector<Rgba> pixels;
  const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y * w + x)]; }
  Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y * w + x)]; }
};

inline bool load(const std::filesystem::path& path, Picture& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return false;
  out.w = rgba->w;
  out.h = rgba->h;
  out.pixels.assign(static_cast<size_t>(out.w * out.h), {});
  const auto* bytes = static_cast<const Uint8*>(rgba->pixels);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      const Uint8* p = bytes + y * rgba->pitch + x * 4;
      out.at(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
  SDL_FreeSurface(rgba);
  return true;
}

// The share of each source pixel [0, count) that falls in each target pixel, when `count` source
// pixels are laid over `span` target pixels starting at `offset`. Target pixels outside get nothing.
inline std::vector<std::vector<std::pair<int, float>>> coverage(int count, double offset, double span, int targets) {
  std::vector<std::vector<std::pair<int, float>>> weights(static_cast<size_t>(targets));
  const double step = span / count;
  for (int source = 0; source < count; ++source) {
    const double from = offset + source * step, to = from + step;
    for (int t = std::max(0, static_cast<int>(std::floor(from))); t < targets && t < to; ++t) {
      const double overlap = std::min<double>(to, t + 1) - std::max<double>(from, t);
      if (overlap > 0) weights[static_cast<size_t>(t)].push_back({source, static_cast<float>(overlap)});
    }
  }
  return weights;
}

// The picture's colour and coverage on a target the size of `face`, drawn at `scale` of its file size
// around the face's centre and multiplied by `tint`; colour premultiplied by coverage.
inline Picture place(const Picture& picture, double scale, const Rgba& tint, const Picture& face) {
  const double w = picture.w * scale, h = picture.h * scale;
  const auto columns = coverage(picture.w, (face.w - w) / 2, w, face.w);
  const auto rows = coverage(picture.h, (face.h - h) / 2, h, face.h);
  Picture out{face.w, face.h, std::vector<Rgba>(face.pixels.size())};
  for (int y = 0; y < face.h; ++y)
    for (const auto& [sy, wy] : rows[static_cast<size_t>(y)])
      for (int x = 0; x < face.w; ++x)
        for (const auto& [sx, wx] : columns[static_cast<size_t>(x)]) {
          const Rgba& p = picture.at(sx, sy);
          const float weight = wx * wy * p.a;
          Rgba& o = out.at(x, y);
          o.r += weight * p.r * tint.r;
          o.g += weight * p.g * tint.g;
          o.b += weight * p.b * tint.b;
          o.a += weight;
        }
  return out;
}

inline double luminance(const Rgba& c) {
  auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct RingContrast {
  double low = 0;  // the contrast that nine tenths of the ring reach
  double median = 0;
  int pixels = 0;
};

// The outline ring is the band of the picture's silhouette (coverage at least one half) within
// `width` pixels of its edge; each ring pixel's colour is compared with the face under it.
inline RingContrast ringContrast(const Picture& drawn, const Picture& face, int width) {
  auto inside = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < drawn.w && y < drawn.h && drawn.at(x, y).a >= 0.5f;
  };
  std::vector<double> ring;
  for (int y = 0; y < drawn.h; ++y)
    for (int x = 0; x < drawn.w; ++x) {
      if (!inside(x, y)) continue;
      bool edge = false;
      for (int dy = -width; dy <= width && !edge; ++dy)
        for (int dx = -width; dx <= width && !edge; ++dx)
          edge = dx * dx + dy * dy <= width * width && !inside(x + dx, y + dy);
      if (!edge) continue;
      // The outline's own colour: the half-covered pixels of its soft edge count at full strength.
      const Rgba& p = drawn.at(x, y);
      const Rgba own{p.r / p.a, p.g / p.a, p.b / p.a, 1};
      ring.push_back(contrast(luminance(own), luminance(face.at(x, y))));
    }
  RingContrast result;
  result.pixels = static_cast<int>(ring.size());
  if (ring.empty()) return result;
  std::sort(ring.begin(), ring.end());
  result.low = ring[ring.size() / 10];
  result.median = ring[ring.size() / 2];
  return result;
}

}  // namespace picture_contrast
