#include "engine/backend/sdl/turned_pictures.h"

#include "engine/backend/sdl/quad_raster.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {

namespace {

constexpr int kTextureStep = 32;  // copies are allocated in these steps, so a slowly growing one keeps its texture
constexpr unsigned kIdleFrames = 60;

Point corner(const Bounds& b, int i) { return {(i & 1) ? b.xMax : b.xMin, (i & 2) ? b.yMax : b.yMin}; }

int roundedUp(int value) { return (value + kTextureStep - 1) / kTextureStep * kTextureStep; }

}  // namespace

TurnedPictures::~TurnedPictures() {
  for (auto& [object, copy] : copies_)
    if (copy.texture) SDL_DestroyTexture(copy.texture);
  if (canvas_) SDL_DestroyTexture(canvas_);
}

void TurnedPictures::prepare(DrawItem& item, unsigned frame, const PixelRect& screen) {
  item.prepared = nullptr;
  if (!item.texture) return;
  const auto* object = static_cast<const DisplayObject*>(item.object);
  Copy& copy = copies_[item.object];
  if (copy.object.lock().get() != object) {  // a new object, or another at a freed one's address
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    copy = Copy{};
    copy.object = object->weak_from_this();
  }
  copy.lastFrame = frame;
  frame_ = frame;

  // Resizing changes the object's own bounds rather than its transform, so corners are compared
  // on screen, each from the centre.
  Point at[4], offsets[4];
  const Point center = item.transform.apply(item.local.center());
  for (int i = 0; i < 4; ++i) {
    at[i] = item.transform.apply(corner(item.local, i));
    offsets[i] = {at[i].x - center.x, at[i].y - center.y};
  }
  const bool seenLastFrame = copy.seenFrame != 0 && copy.seenFrame + 1 == frame;
  Point steps[4];
  for (int i = 0; i < 4; ++i)
    steps[i] =
        seenLastFrame ? Point{offsets[i].x - copy.seenOffsets[i].x, offsets[i].y - copy.seenOffsets[i].y} : Point{0, 0};
  std::copy(std::begin(offsets), std::end(offsets), std::begin(copy.seenOffsets));
  copy.seenFrame = frame;

  bool fits = copy.current.serial != 0 && copy.source == item.texture && copy.sourceSerial == item.content &&
              copy.mirrored == item.mirrored;
  int dx = 0, dy = 0;
  if (fits) {
    const float tx = center.x - copy.center.x, ty = center.y - copy.center.y;
    for (int i = 0; i < 4 && fits; ++i) {
      const float ex = offsets[i].x - copy.offsets[i].x, ey = offsets[i].y - copy.offsets[i].y;
      fits = ex * ex + ey * ey < kRerenderShift * kRerenderShift;
    }
    dx = static_cast<int>(std::lround(tx));
    dy = static_cast<int>(std::lround(ty));
    // Moved, it must not show any of the part left unrendered off screen.
    const PixelRect shown = PixelRect{copy.x + dx, copy.y + dy, copy.x + dx + copy.current.width,
                                      copy.y + dy + copy.current.height}
                                .intersected(screen);
    const PixelRect needed{shown.x0 - dx, shown.y0 - dy, shown.x1 - dx, shown.y1 - dy};
    fits = fits && (shown.isEmpty() || copy.rendered.intersected(needed) == needed);
  }
  if (!fits) {
    // An object changing shape steadily is rendered a little ahead along its corners' last step,
    // as far as it can be while still fitting now: it then fits for about twice as long.
    float fastest = 0;
    for (const Point& step : steps) fastest = std::max(fastest, std::hypot(step.x, step.y));
    const float ahead = copy.current.serial != 0 && fastest > 0 ? std::min(kLeadShift / fastest, kMaxLeadFrames) : 0;
    for (int i = 0; i < 4; ++i) {
      at[i] = {at[i].x + ahead * steps[i].x, at[i].y + ahead * steps[i].y};
      offsets[i] = {offsets[i].x + ahead * steps[i].x, offsets[i].y + ahead * steps[i].y};
    }
    Bounds bounds;
    for (const Point& p : at) bounds.include(p);
    const int x0 = static_cast<int>(std::floor(bounds.xMin)) - 1, y0 = static_cast<int>(std::floor(bounds.yMin)) - 1;
    const int width = static_cast<int>(std::ceil(bounds.xMax)) + 1 - x0;
    const int height = static_cast<int>(std::ceil(bounds.yMax)) + 1 - y0;
    const PixelRect placed{x0, y0, x0 + width, y0 + height};
    const bool compare =
        copy.drawn.serial == copy.current.serial && copy.current.pixels && copy.drawn.frame + 1 == frame;
    // The old rendering's ink is kept aside while the new one's is measured.
    std::swap(copy.ink, copy.previousInk);
    const Pixels old{copy.current.pixels, copy.current.stride, copy.drawn.rect, &copy.previousInk};
    const bool sameLook = copy.drawn.look == lookOf(item);
    const Drawn oldDrawn = copy.drawn;
    const std::uint64_t oldSerial = copy.current.serial;
    PixelRect rendered = placed;
    const Rendered made = renderInPlace(copy, item, at, placed, compare ? &old : nullptr, sameLook, screen, rendered);
    if (made == Rendered::Failed) {
      std::swap(copy.ink, copy.previousInk);
      return;
    }
    if (made == Rendered::NotReadable) {
      if (!render(item, at, x0, y0, width, height)) {
        std::swap(copy.ink, copy.previousInk);
        return;
      }
      copy.changed.clear();
      if (compare)
        addDifferences(old, {rendered_.data(), width, placed}, sameLook, screen,
                       [&](const PixelRect& rect) { copy.changed.push_back(rect); });
      if (!store(copy, width, height)) return;
      rendered = placed;
    }
    dx = dy = 0;
    copy.changedFrom = compare ? oldSerial : 0;
    copy.changedFromDrawn = oldDrawn;
    copy.changedTo = copy.current.serial;
    copy.source = item.texture;
    copy.sourceSerial = item.content;
    copy.mirrored = item.mirrored;
    copy.center = center;
    std::copy(std::begin(offsets), std::end(offsets), std::begin(copy.offsets));
    copy.x = x0;
    copy.y = y0;
    copy.rendered = rendered;
  }
  item.prepared = copy.texture;
  item.preparedSerial = copy.current.serial;
  item.preparedRect = {copy.x + dx, copy.y + dy, copy.x + dx + copy.current.width, copy.y + dy + copy.current.height};
  copy.drawn = {copy.current.serial, item.preparedRect, lookOf(item), frame};
}

// The picture as two textured triangles, unblended onto the clear canvas, placed so that it falls
// on the same fractions of a pixel as on screen: the copy's pixels are those the triangles would
// have blended there. Read back into rendered_.
bool TurnedPictures::render(const DrawItem& item, const Point (&at)[4], int x0, int y0, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  renderedUsed_ = canvasUsed_ = frame_;
  if (!canvas_ || canvasWidth_ < width || canvasHeight_ < height) {
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvasWidth_ = std::max(canvasWidth_, roundedUp(width));
    canvasHeight_ = std::max(canvasHeight_, roundedUp(height));
    canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, canvasWidth_,
                                canvasHeight_);
    if (!canvas_) {
      canvasWidth_ = canvasHeight_ = 0;
      return false;
    }
  }
  if (SDL_SetRenderTarget(renderer_, canvas_) != 0) return false;
  const SDL_Rect area{0, 0, width, height};
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(renderer_, &area);

  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  const float left = item.mirrored ? 1.0f : 0.0f, right = 1.0f - left;
  const SDL_FPoint uv[4] = {{left, 0}, {right, 0}, {left, 1}, {right, 1}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = {at[i].x - static_cast<float>(x0), at[i].y - static_cast<float>(y0)};
    vertices[i].color = {255, 255, 255, 255};
    vertices[i].tex_coord = uv[i];
  }
  // Corners in the order min-min, max-min, max-max, min-max.
  std::swap(vertices[2], vertices[3]);
  auto* source = static_cast<SDL_Texture*>(const_cast<void*>(item.texture));
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, source, vertices, 4, kIndices, 6);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);

  rendered_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  bool read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, rendered_.data(), width * 4) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  if (!read) return false;
  // Where nothing shows, the colour does not matter: clear, so comparing copies compares what shows.
  for (std::uint32_t& pixel : rendered_)
    if (pixel < 0x01000000u) pixel = 0;
  return true;
}

// The same pixels as render's triangles, drawn from the picture's own pixels (a streaming texture
// in the copy's format) straight into the copy's texture, a band of rows at a time: each band is
// compared with the old copy's pixels before it overwrites them. Rows the old copy alone covers are
// compared first; when the new copy starts higher, bands go bottom up, so that no band overwrites
// old rows a later band still compares.
TurnedPictures::Rendered TurnedPictures::renderInPlace(Copy& copy, const DrawItem& item, const Point (&at)[4],
                                                       const PixelRect& placed, const Pixels* old, bool sameLook,
                                                       const PixelRect& screen, PixelRect& rendered) {
  const int width = placed.x1 - placed.x0, height = placed.y1 - placed.y0;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return Rendered::Failed;
  auto* source = static_cast<SDL_Texture*>(const_cast<void*>(item.texture));
  Uint32 format = 0;
  int access = 0, sourceWidth = 0, sourceHeight = 0;
  if (SDL_QueryTexture(source, &format, &access, &sourceWidth, &sourceHeight) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return Rendered::NotReadable;
  QuadCorner corners[4];
  for (int i = 0; i < 4; ++i)
    corners[i] = {at[i].x - static_cast<float>(placed.x0), at[i].y - static_cast<float>(placed.y0)};
  std::swap(corners[2], corners[3]);  // min-min, max-min, max-max, min-max
  void* sourcePixels = nullptr;
  int sourcePitch = 0;
  if (SDL_LockTexture(source, nullptr, &sourcePixels, &sourcePitch) != 0) return Rendered::NotReadable;
  const QuadSource from{static_cast<const std::uint32_t*>(sourcePixels), sourcePitch / 4, sourceWidth, sourceHeight,
                        item.mirrored};
  if (!rasteriseQuad(from, corners, nullptr, 0, width, 0, 0)) {  // no rows: only asks whether it can
    SDL_UnlockTexture(source);
    return Rendered::NotReadable;
  }

  SDL_Texture* target = copy.texture;
  int targetWidth = copy.textureWidth, targetHeight = copy.textureHeight;
  const bool fresh = !target || targetWidth < width || targetHeight < height;
  if (fresh) {
    targetWidth = roundedUp(width);
    targetHeight = roundedUp(height);
    target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, targetWidth,
                               targetHeight);
    if (target) SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  }
  void* targetPixels = nullptr;
  int targetPitch = 0;
  if (!target || SDL_LockTexture(target, nullptr, &targetPixels, &targetPitch) != 0) {
    SDL_UnlockTexture(source);
    if (fresh && target) SDL_DestroyTexture(target);
    return Rendered::Failed;
  }
  auto* rows = static_cast<std::uint32_t*>(targetPixels);
  const int stride = targetPitch / 4;

  copy.changed.clear();
  auto keep = [&](const PixelRect& rect) { copy.changed.push_back(rect); };
  if (old) {
    const Pixels none{nullptr, 0, placed};
    addDifferences(*old, none, sameLook, screen, keep, std::numeric_limits<int>::min(), placed.y0);
    addDifferences(*old, none, sameLook, screen, keep, placed.y1, std::numeric_limits<int>::max());
  }
  constexpr int kBandRows = 16;
  band_.resize(static_cast<size_t>(width) * kBandRows);
  // Only what lies on screen or near it is rendered: whole bands of rows, exact columns (the pixels
  // are those of the whole rendering either way).
  const PixelRect near{screen.x0 - kOffScreenMargin, screen.y0 - kOffScreenMargin, screen.x1 + kOffScreenMargin,
                       screen.y1 + kOffScreenMargin};
  const PixelRect part = placed.intersected(near);
  const int columnFrom = std::max(part.x0 - placed.x0, 0), columnTo = std::max(part.x1 - placed.x0, columnFrom);
  const int bandFrom = std::max(part.y0 - placed.y0, 0) / kBandRows;
  const int bandTo = (std::max(part.y1 - placed.y0, 0) + kBandRows - 1) / kBandRows;
  const int rowFrom = std::min(bandFrom * kBandRows, height), rowTo = std::min(bandTo * kBandRows, height);
  rendered = {placed.x0 + columnFrom, placed.y0 + rowFrom, placed.x0 + columnTo, placed.y0 + rowTo};
  const bool bottomUp = old && !fresh && placed.y0 < old->rect.y0;
  copy.ink.measureRows(nullptr, 0, width, height, 0, 0);  // sized, whatever is rendered
  for (int i = bandFrom; i < bandTo; ++i) {
    const int first = (bottomUp ? bandTo - 1 - (i - bandFrom) : i) * kBandRows, last = std::min(first + kBandRows, height);
    std::fill(band_.begin(), band_.end(), 0u);
    rasteriseQuad(from, corners, band_.data(), width, columnTo, first, last, columnFrom);
    copy.ink.measureRows(band_.data(), width, width, height, first, last, false);  // a copy hides nothing
    if (old)
      addDifferences(*old, {band_.data(), width, {placed.x0, placed.y0 + first, placed.x1, placed.y0 + last}},
                     sameLook, screen, keep, placed.y0 + first, placed.y0 + last);
    for (int row = first; row < last; ++row)
      std::copy_n(band_.data() + static_cast<size_t>(row - first) * static_cast<size_t>(width) + columnFrom,
                  columnTo - columnFrom,
                  rows + static_cast<size_t>(row) * static_cast<size_t>(stride) + columnFrom);
  }
  copy.ink.clearRowsOutside(rowFrom, rowTo);
  SDL_UnlockTexture(target);
  SDL_UnlockTexture(source);
  if (fresh) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    copy.texture = target;
    copy.textureWidth = targetWidth;
    copy.textureHeight = targetHeight;
  }
  copy.current = {nextSerial_++, width, height, rows, stride};
  return Rendered::Done;
}

// Moves rendered_ into the copy's texture, a larger one when it has outgrown it.
bool TurnedPictures::store(Copy& copy, int width, int height) {
  if (!copy.texture || copy.textureWidth < width || copy.textureHeight < height) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    copy.current = {};
    copy.textureWidth = roundedUp(width);
    copy.textureHeight = roundedUp(height);
    copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     copy.textureWidth, copy.textureHeight);
    if (!copy.texture) return false;
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(copy.texture, nullptr, &pixels, &pitch) != 0) {
    copy.current = {};
    return false;
  }
  auto* rows = static_cast<std::uint32_t*>(pixels);
  const int stride = pitch / 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(rendered_.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width,
                rows + static_cast<size_t>(y) * static_cast<size_t>(stride));
  SDL_UnlockTexture(copy.texture);
  copy.ink.measure(rendered_.data(), width, width, height, false);
  copy.current = {nextSerial_++, width, height, rows, stride};
  return true;
}

std::int64_t TurnedPictures::draw(const DrawItem& item, const PixelRect& clip, bool inkOnly,
                                  FrameCopier& copier) const {
  auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(item.prepared));
  const PixelRect& rect = item.preparedRect;
  SDL_SetTextureColorMod(texture, item.r, item.g, item.b);
  SDL_SetTextureAlphaMod(texture, item.a);
  auto copyPart = [&](const PixelRect& part) {
    const SDL_Rect from{part.x0 - rect.x0, part.y0 - rect.y0, part.x1 - part.x0, part.y1 - part.y0};
    const SDL_Rect to{part.x0, part.y0, from.w, from.h};
    copier.copy(texture, from, to, clip);
  };
  auto found = inkOnly ? copies_.find(item.object) : copies_.end();
  if (found == copies_.end() || found->second.current.serial != item.preparedSerial ||
      found->second.ink.height() != rect.y1 - rect.y0) {
    const PixelRect whole = rect.intersected(clip);
    if (whole.isEmpty()) return 0;
    copyPart(whole);
    return whole.area();
  }
  std::int64_t drawn = 0;
  found->second.ink.cover(rect.x0, rect.y0, clip.intersected(rect), [&](const PixelRect& part) {
    copyPart(part);
    drawn += part.area();
  });
  return drawn;
}

const TurnedPictures::Copy* TurnedPictures::pixelsOf(const DrawItem& item, Pixels& pixels) const {
  if (!item.prepared) return nullptr;
  auto found = copies_.find(item.object);
  if (found == copies_.end()) return nullptr;
  const Copy& copy = found->second;
  if (item.preparedSerial != copy.current.serial || !copy.current.pixels) return nullptr;
  pixels = {copy.current.pixels, copy.current.stride, item.preparedRect, &copy.ink};
  return &copy;
}

// A copy adds its picture's pixels, tinted and faded alike, wherever it lies: a pixel changes
// where the two copies' pixels differ, or, when the tint or fade changed, wherever either shows.
bool TurnedPictures::addChanged(const DrawItem* before, const DrawItem* after, Damage& damage) const {
  if (before && after && before->object == after->object && before->prepared && after->prepared) {
    auto found = copies_.find(after->object);
    if (found != copies_.end()) {
      const Copy& copy = found->second;
      const Drawn& from = copy.changedFromDrawn;
      if (copy.changedFrom != 0 && copy.changedFrom == before->preparedSerial &&
          copy.changedTo == after->preparedSerial && from.rect == before->preparedRect &&
          from.look == lookOf(*before) && copy.drawn.rect == after->preparedRect && copy.drawn.look == lookOf(*after)) {
        for (const PixelRect& rect : copy.changed) damage.add(rect);
        return true;
      }
    }
  }
  Pixels a, b;
  if (before && !pixelsOf(*before, a)) return false;
  const Copy* copy = after ? pixelsOf(*after, b) : nullptr;
  if (after && !copy) return false;
  const bool sameLook = before && after && lookOf(*before) == lookOf(*after);
  if (sameLook && before->object == after->object && a.data == b.data) return addMoved(*copy, a, b, damage);
  addDifferences(a, b, sameLook, damage.screen(), [&](const PixelRect& rect) { damage.add(rect); });
  return true;
}

bool TurnedPictures::addMoved(const Copy& copy, const Pixels& a, const Pixels& b, Damage& damage) const {
  const int dx = b.rect.x0 - a.rect.x0, dy = b.rect.y0 - a.rect.y0;
  if (dx == 0 && dy == 0) return true;  // the same pixels in the same place: kept moves stay
  for (const Move& move : copy.moves)
    if (move.serial == copy.current.serial && move.dx == dx && move.dy == dy) {
      for (const PixelRect& rect : move.changed)
        damage.add({rect.x0 + a.rect.x0, rect.y0 + a.rect.y0, rect.x1 + a.rect.x0, rect.y1 + a.rect.y0});
      return true;
    }
  Move& move = copy.moves[copy.nextMove];
  copy.nextMove = (copy.nextMove + 1) % static_cast<int>(std::size(copy.moves));
  move.serial = copy.current.serial;
  move.dx = dx;
  move.dy = dy;
  move.changed.clear();
  // Compared wherever either lies, on screen or not, so that the same move anywhere adds the same
  // pixels (the damage keeps those on screen); only rows' ink is read, and a copy cut to the
  // screen has ink only where it was rendered.
  addDifferences(a, b, true, a.rect.united(b.rect), [&](const PixelRect& rect) {
    damage.add(rect);
    move.changed.push_back({rect.x0 - a.rect.x0, rect.y0 - a.rect.y0, rect.x1 - a.rect.x0, rect.y1 - a.rect.y0});
  });
  return true;
}

namespace {

// Runs of changed pixels along one row, joined when closer than the damage joins them anyway.
template <typename Add>
// Columns may lie off screen, left of column 0.
struct RowRuns {
  int y = 0;
  Add& add;
  bool open = false;
  int start = 0, last = 0;
  void hit(int first, int end) {
    if (open && first - last > Damage::kJoinGap) flush();
    if (!open) start = first;
    open = true;
    last = end;
  }
  void flush() {
    if (open) add(PixelRect{start, y, last + 1, y + 1});
    open = false;
  }
};

// Columns [from, to) of a row, where a and b (either may be missing: clear) point at the pixels of
// screen column 0. Compared a block at a time, read in place (a loop the compiler turns into
// vector compares); only the ends of a changed block are looked at pixel by pixel.
template <bool kHasA, bool kHasB, bool kSameLook, typename Runs>
void scanColumns(const std::uint32_t* a, const std::uint32_t* b, int from, int to, Runs& runs) {
  auto changed = [&](int x) {
    const std::uint32_t p = kHasA ? a[x] : 0u, q = kHasB ? b[x] : 0u;
    return kSameLook ? (p ^ q) : (p | q);
  };
  constexpr int kBlock = 8;
  int x = from;
  for (; x + kBlock <= to; x += kBlock) {
    std::uint32_t any = 0;
    for (int i = x; i < x + kBlock; ++i) any |= changed(i);
    if (!any) continue;
    int first = x, end = x + kBlock - 1;
    while (!changed(first)) ++first;
    while (!changed(end)) --end;
    runs.hit(first, end);
  }
  for (; x < to; ++x)
    if (changed(x)) runs.hit(x, x);
}

template <bool kSameLook, typename Runs>
void scanPart(const std::uint32_t* a, const std::uint32_t* b, int from, int to, Runs& runs) {
  if (from >= to) return;
  if (a && b)
    scanColumns<true, true, kSameLook>(a, b, from, to, runs);
  else if (a)
    scanColumns<true, false, kSameLook>(a, b, from, to, runs);
  else if (b)
    scanColumns<false, true, kSameLook>(a, b, from, to, runs);
}

}  // namespace

// A copy adds its picture's pixels, tinted and faded alike, wherever it lies: a pixel changes
// where the two copies' pixels differ, or, when the tint or fade changed, wherever either shows.
template <typename Add>
void TurnedPictures::addDifferences(const Pixels& a, const Pixels& b, bool sameLook, const PixelRect& screen,
                                    Add add, int rowFrom, int rowTo) const {
  const PixelRect area = a.rect.united(b.rect).intersected(screen);
  if (area.isEmpty()) return;
  if (sameLook && a.data == b.data && a.rect == b.rect) return;  // the same pixels in the same place
  // A row of a copy, pointing at screen column 0, and the columns it covers within the area.
  struct Row {
    const std::uint32_t* pixels = nullptr;
    int from = 0, to = 0;
  };
  // Outside its ink a copy is clear, as if it were not there.
  auto rowOf = [&](const Pixels& p, int y) {
    Row row;
    if (!p.data || y < p.rect.y0 || y >= p.rect.y1) return row;
    row.from = std::max(p.rect.x0, area.x0);
    row.to = std::min(p.rect.x1, area.x1);
    int inkFrom = 0, inkTo = 0;
    if (p.ink && p.ink->height() == p.rect.y1 - p.rect.y0) {
      if (!p.ink->inkOf(y - p.rect.y0, inkFrom, inkTo)) return Row{};
      row.from = std::max(row.from, p.rect.x0 + inkFrom);
      row.to = std::min(row.to, p.rect.x0 + inkTo);
    }
    if (row.from >= row.to) return Row{};
    row.pixels = p.data + static_cast<std::ptrdiff_t>(y - p.rect.y0) * p.stride - p.rect.x0;
    return row;
  };
  for (int y = std::max(area.y0, rowFrom); y < std::min(area.y1, rowTo); ++y) {
    const Row ra = rowOf(a, y), rb = rowOf(b, y);
    RowRuns<Add> runs{y, add};
    // Left to right: where only one copy reaches, where both do, where only one does again.
    const int bothFrom = std::max(ra.from, rb.from), bothTo = std::min(ra.to, rb.to);
    auto scan = [&](const std::uint32_t* pa, const std::uint32_t* pb, int from, int to) {
      if (sameLook)
        scanPart<true>(pa, pb, from, to, runs);
      else
        scanPart<false>(pa, pb, from, to, runs);
    };
    if (!ra.pixels || !rb.pixels || bothFrom >= bothTo) {
      // At most one reaches, or the two do not meet: each alone, leftmost first.
      const bool aFirst = !rb.pixels || (ra.pixels && ra.from <= rb.from);
      const Row& first = aFirst ? ra : rb;
      const Row& second = aFirst ? rb : ra;
      if (first.pixels) scan(first.pixels, nullptr, first.from, first.to);
      if (second.pixels) scan(second.pixels, nullptr, second.from, second.to);
    } else {
      const Row& leftOne = ra.from <= rb.from ? ra : rb;
      scan(leftOne.pixels, nullptr, leftOne.from, bothFrom);
      scan(ra.pixels, rb.pixels, bothFrom, bothTo);
      const Row& rightOne = ra.to >= rb.to ? ra : rb;
      scan(rightOne.pixels, nullptr, bothTo, rightOne.to);
    }
    runs.flush();
  }
}

std::size_t TurnedPictures::heldBytes() const {
  std::size_t bytes = (rendered_.capacity() + band_.capacity()) * sizeof(std::uint32_t) +
                      static_cast<std::size_t>(canvasWidth_) * static_cast<std::size_t>(canvasHeight_) * 4;
  for (const auto& [object, copy] : copies_) {
    bytes += static_cast<std::size_t>(copy.textureWidth) * static_cast<std::size_t>(copy.textureHeight) * 4;
    for (const Move& move : copy.moves) bytes += move.changed.capacity() * sizeof(PixelRect);
  }
  return bytes;
}

void TurnedPictures::releaseUnused(unsigned frame) {
  if (canvas_ && frame - canvasUsed_ > kIdleFrames) {
    SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    canvasWidth_ = canvasHeight_ = 0;
  }
  if (frame - renderedUsed_ > kIdleFrames) std::vector<std::uint32_t>().swap(rendered_);
  for (auto it = copies_.begin(); it != copies_.end();) {
    auto object = it->second.object.lock();
    if (!object || object->isRemoved() || frame - it->second.lastFrame > kIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
