#pragma once
// Pictures drawn turned or resized, each rendered once at its angle and size into a texture of
// its own, so that every frame draws it as a straight copy to whole pixels: on SDL's software
// renderer a blended copy costs a fraction of textured triangles, and unlike them it can be
// redrawn in part. A copy is rendered again only once a corner would land half a pixel or more
// from where the object's true transform puts it (a move is a whole-pixel shift of the copy), with
// the same pixels as SDL's triangles (quad_raster.h) from the picture's own pixels when they can be
// read, else by SDL onto a canvas. A copy reaching off screen is rendered only on screen and a
// margin beyond (from readable pixels), and rendered again before a move would show a part left out.
// An object changing shape steadily is rendered a little ahead along its corners' last step, so
// that a copy fits about twice as long within the same half pixel. The copies' pixels are kept,
// so damage can be the pixels that differ between two frames' copies rather than both boxes; what
// a whole-pixel move changes is kept for the same move again. For SDL's software renderer only:
// a GPU renderer turns a copy at once, and reading its textures back would be slow.
#include <SDL.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/frame_copier.h"
#include "engine/display/damage.h"
#include "engine/display/display_object.h"
#include "engine/display/draw_item.h"
#include "engine/display/ink_rows.h"

namespace engine {

class TurnedPictures : public PixelChanges {
 public:
  // Corners of a copy may land this far (screen pixels) from the true ones, beyond the whole-pixel
  // rounding of its place, before it is rendered again.
  static constexpr float kRerenderShift = 0.5f;
  // A copy rendered again for an object changing shape is rendered this far ahead of its true
  // corners along their last step (within kRerenderShift), at most kMaxLeadFrames steps ahead.
  static constexpr float kLeadShift = 0.4f;
  static constexpr float kMaxLeadFrames = 30;
  static constexpr int kMaxSide = 2048;
  // A copy reaching off screen is rendered only this far beyond the screen's edges: a shape
  // drifting in then shows new pixels only every few dozen frames.
  static constexpr int kOffScreenMargin = 32;

  explicit TurnedPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TurnedPictures() override;
  TurnedPictures(const TurnedPictures&) = delete;
  TurnedPictures& operator=(const TurnedPictures&) = delete;

  // Points the item at its object's copy, rendering it first when it is missing or too far off.
  // Leaves the item alone (to be drawn as triangles) when no copy can be made. Changes the render
  // target.
  void prepare(DrawItem& item, unsigned frame, const PixelRect& screen);
  // Draws the part of the copy inside `clip` (the renderer's clip already set to it), only where
  // it has anything to show unless `inkOnly` is false; returns the pixels drawn.
  std::int64_t draw(const DrawItem& item, const PixelRect& clip, bool inkOnly, FrameCopier& copier) const;
  bool addChanged(const DrawItem* before, const DrawItem* after, Damage& damage) const override;
  // Lets go of copies whose object is gone or was not drawn lately.
  void releaseUnused(unsigned frame);
  size_t count() const { return copies_.size(); }
  // Copies rendered so far, for tests and benchmarks.
  std::uint64_t renderings() const { return nextSerial_ - 1; }
  // Bytes held in copies and the shared canvas, for benchmarks.
  std::size_t heldBytes() const;

 private:
  // A rendering's pixels (ARGB) live in its copy's streaming texture: on the software renderer a
  // texture is a surface in memory, whose pixels stay readable through the pointer its lock gave.
  struct Rendering {
    std::uint64_t serial = 0;
    int width = 0, height = 0;
    const std::uint32_t* pixels = nullptr;
    int stride = 0;  // pixels from one row to the next
  };
  struct Look {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Look&) const = default;
  };
  // What a copy was last drawn as.
  struct Drawn {
    std::uint64_t serial = 0;
    PixelRect rect;
    Look look;
    unsigned frame = 0;
  };
  // What a whole-pixel move of a rendering changes, kept from its old place's top left: a copy
  // drifting steadily makes the same few moves over and over.
  struct Move {
    std::uint64_t serial = 0;
    int dx = 0, dy = 0;
    std::vector<PixelRect> changed;
  };
  struct Copy {
    std::weak_ptr<const DisplayObject> object;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    // What the current rendering was made from, and where its top left pixel went.
    const void* source = nullptr;
    std::uint64_t sourceSerial = 0;
    bool mirrored = false;
    // Where the current rendering's corners lie from the object's centre, and that centre then.
    Point center;
    Point offsets[4];
    // The object's corners from its centre when it was last seen, for how fast they change.
    Point seenOffsets[4];
    unsigned seenFrame = 0;
    int x = 0, y = 0;
    PixelRect rendered;  // the part of it rendered, on screen where it was placed (x, y)
    Rendering current;
    InkRows ink, previousInk;  // of the current rendering, and of the one before while it is replaced
    Drawn drawn;
    // A copy rendered again forgets its old pixels at once, keeping only where they differ from
    // the new ones as last drawn: the damage when the new one replaces them.
    std::uint64_t changedFrom = 0, changedTo = 0;
    Drawn changedFromDrawn;
    std::vector<PixelRect> changed;
    // The pixels the current rendering's latest whole-pixel moves changed, for the same moves again.
    mutable Move moves[4];
    mutable int nextMove = 0;
    unsigned lastFrame = 0;
  };
  struct Pixels {
    const std::uint32_t* data = nullptr;
    int stride = 0;
    PixelRect rect;                // where on screen
    const InkRows* ink = nullptr;  // its rows' ink, when known
  };

  enum class Rendered { Done, NotReadable, Failed };
  Rendered renderInPlace(Copy& copy, const DrawItem& item, const Point (&at)[4], const PixelRect& placed,
                         const Pixels* old, bool sameLook, const PixelRect& screen, PixelRect& rendered);
  bool render(const DrawItem& item, const Point (&at)[4], int x0, int y0, int width, int height);
  bool store(Copy& copy, int width, int height);
  // The copy whose current rendering the item draws, and its pixels there; null when it has none.
  const Copy* pixelsOf(const DrawItem& item, Pixels& pixels) const;
  // Adds what moving the copy's current rendering from a to b changed, found once per move.
  bool addMoved(const Copy& copy, const Pixels& a, const Pixels& b, Damage& damage) const;
  template <typename Add>
  void addDifferences(const Pixels& a, const Pixels& b, bool sameLook, const PixelRect& screen, Add add,
                      int rowFrom = std::numeric_limits<int>::min(), int rowTo = std::numeric_limits<int>::max()) const;
  static Look lookOf(const DrawItem& item) { return {item.r, item.g, item.b, item.a}; }

  SDL_Renderer* renderer_;
  std::uint64_t nextSerial_ = 1;
  std::unordered_map<const void*, Copy> copies_;
  // For pictures whose pixels cannot be read: where SDL turns them (grown to the largest copy) and
  // the newest rendering read back from it, until it replaces its copy's. Let go once unused for a
  // while.
  SDL_Texture* canvas_ = nullptr;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  unsigned frame_ = 0, canvasUsed_ = 0, renderedUsed_ = 0;
  std::vector<std::uint32_t> rendered_;
  std::vector<std::uint32_t> band_;  // a band of rows of a copy rendered in place
};

}  // namespace engine
