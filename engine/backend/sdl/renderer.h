#pragma once
// Draws the engine's draw list (engine/display/draw_list.h) with an SDL renderer into a retained
// frame (a target texture), then copies that frame to the renderer's output. Each frame the list's
// entries are turned into drawing operations with their screen transforms and looks and compared
// with the frame before: a frame in which nothing changed draws nothing (a move of under half a
// pixel is no change), otherwise only the changed rectangles are redrawn, clipped. Unrotated
// pictures are rectangle copies, rotated ones rotated copies; only a skewed transform (a rotated
// group with an uneven scale inside) takes two textured triangles. On the software renderer a
// picture is copied only in the bands of rows where it has ink, and what changes under an unchanged
// picture's opaque pixels is not redrawn (a straight copy of those replaces what is below exactly);
// nor is what lies under an opaque copy covering a whole redrawn rectangle, and the copies SDL
// would blend one pixel at a time are made on the frame's own pixels (frame_copier.h). Pictures are
// loaded once per file and let go when no object on the stage holds them; a picture that has stood
// still with only part of it on screen keeps just that part until more of it shows; texts are
// rendered at the pixel size they appear at and kept until their object is gone.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/frame_copier.h"
#include "engine/backend/sdl/turned_pictures.h"
#include "engine/display/content_area.h"
#include "engine/display/damage.h"
#include "engine/display/display.h"
#include "engine/display/draw_item.h"
#include "engine/display/draw_list.h"
#include "engine/display/geometry.h"
#include "engine/display/ink_rows.h"
#include "engine/system/video_source.h"

namespace engine {

class FontLibrary;
class VideoSurface;

// What the last draw did, in screen pixels.
struct FrameReport {
  bool drew = false;               // anything changed and was redrawn
  bool full = false;               // the whole frame was redrawn
  size_t rects = 0;                // clipped rectangles redrawn
  std::int64_t pixelsRedrawn = 0;  // pixels of the frame inside those rectangles
  std::int64_t pixelsDrawn = 0;    // pixels written by drawing operations, overdraw included
  size_t operations = 0;           // drawing operations issued
};

class Renderer {
 public:
  // The area is read on every frame, so it may be refitted in place when the screen changes.
  // `output`: the surface a software renderer made for a surface draws on (one made for a window
  // draws on the window's).
  Renderer(SDL_Renderer* renderer, FontLibrary& fonts, const ContentArea& area, SDL_Surface* output = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Brings the retained frame up to date with the frame's draw list (the root, then the overlay),
  // over black. False when nothing changed since the last draw: then there is nothing new to present.
  bool draw(const DrawList& list);
  // Copies the retained frame to the output (only what changed, where the output keeps its
  // pixels between presents). The caller presents.
  void copyToOutput();
  // Where the last copyToOutput changed the output, in output pixels (the whole output when it
  // copied everything); what a window that can present part of itself presents.
  const std::vector<PixelRect>& changedOutput() const { return changedOutput_; }
  // The output lost its pixels (a resized or exposed window): the next copy copies everything.
  void outputLost() { outputStale_ = true; }
  bool outputIsStale() const { return outputStale_; }
  // The next draw redraws the whole frame.
  void redrawAll() { redrawAll_ = true; }

  // For comparisons: every frame redrawn whole, and pictures drawn as triangles as before.
  void setIncremental(bool incremental) { incremental_ = incremental; }
  void setPictureCopies(bool copies) { pictureCopies_ = copies; }
  // For comparisons: pictures drawn over their whole box, clear pixels included.
  void setInkOnly(bool inkOnly) { inkOnly_ = inkOnly; }
  // For comparisons: every straight copy made by SDL, none on the frame's pixels directly.
  void setFrameCopies(bool ours) { copier_.setEnabled(ours); }

  const FrameReport& lastFrame() const { return report_; }
  // Textures held, for tests and benchmarks; a picture drawn at two sizes is held at both.
  size_t cachedImageCount() const { return images_.size(); }
  std::size_t cachedImageBytes() const;
  size_t cachedTextCount() const { return texts_.size(); }
  size_t turnedCopyCount() const { return turned_.count(); }
  std::uint64_t turnedRenderings() const { return turned_.renderings(); }
  std::size_t turnedCopyBytes() const { return turned_.heldBytes(); }

 private:
  struct ImageTexture {
    SDL_Texture* texture = nullptr;  // null for a file that would not load
    std::uint64_t serial = 0;
    bool opaque = false;
    int width = 0, height = 0;
    InkRows ink;  // empty for an opaque picture, or one whose pixels cannot be read
  };
  // The picture an image object was first drawn with: its file at the pixel size it had then,
  // whole or (`cut`) only the part `part` of it.
  struct ImageBinding {
    std::weak_ptr<const DisplayObject> object;
    std::string key;      // of the entry held: the whole picture's, or its part's
    std::string wholeKey;
    std::string filePath;
    int width = 0, height = 0;            // the size it is loaded at
    float scale = 0;                      // the screen's scale it was loaded for
    int wholeWidth = 0, wholeHeight = 0;  // the whole picture's, as loaded
    const ImageTexture* entry = nullptr;
    bool cut = false;
    bool keepWhole = false;  // it was drawn turned or resized after being cut
    PixelRect part;
    PixelRect lastVisible;  // what could show, and for how many frames it has stayed so
    unsigned stillFrames = 0;
    unsigned lastFrame = 0;  // the last frame that drew it
  };
  struct ShownPicture {
    const ImageTexture* entry = nullptr;
    Bounds local;  // where it is drawn, in the object's units
  };
  struct TextTexture {
    std::weak_ptr<const DisplayObject> object;  // tells a reused address from the same object
    std::string text;
    std::string fontFile;
    int pixelSize = 0;
    TextAlign align = TextAlign::Center;
    SDL_Texture* texture = nullptr;
    InkRows ink;
    std::uint64_t serial = 0;
    unsigned lastFrame = 0;
  };
  struct VideoTexture {
    std::weak_ptr<const DisplayObject> object;
    std::shared_ptr<const VideoFrame> shown;  // the picture last uploaded, held so it is told apart
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;
  };

  bool drawsStraightToOutput() const;
  SDL_Surface* outputSurface() const;
  bool prepareFrame();
  void listEntry(const DrawEntry& entry);
  void listItem(const DisplayObject& object, SDL_Texture* texture, std::uint64_t serial, const Affine& transform,
                const Bounds& local, float alpha, bool mirrored, bool opaque = false, const InkRows* ink = nullptr);
  void redraw(const PixelRect& clip);
  void findReplacingCopies();
  std::int64_t drawItem(const DrawItem& item, const PixelRect& clip);
  bool drawCopy(const DrawItem& item, const PixelRect& clip, std::int64_t& drawn);
  void drawTriangles(const DrawItem& item);

  ShownPicture shownPicture(const Image& image, const Affine& toScreen);
  void holdWhole(ImageBinding& binding);
  void holdPart(ImageBinding& binding, const PixelRect& part);
  bool isShared(const ImageBinding& binding, const std::string& key) const;
  void letGoUnlessHeld(const ImageBinding& binding, const std::string& key);
  SDL_Texture* copyPart(SDL_Texture* source, const PixelRect& part);
  PixelRect outputRect(const PixelRect& rect) const;
  const ImageTexture& loadImage(const std::string& key, const std::string& filePath, int width, int height);
  void keepUnseenChanges();
  void prepareTurnedCopies();
  void coverResampledItems();
  const TextTexture* textTexture(const Text& text, const Affine& transform);
  SDL_Texture* renderText(const Text& text, int pixelSize, InkRows& ink);
  const VideoTexture* videoTexture(const VideoSurface& surface);
  void releaseUnheld();

  SDL_Renderer* renderer_;
  SDL_Surface* output_;
  FontLibrary& fonts_;
  const ContentArea& area_;
  bool outputRetains_ = false;  // the software renderer's output keeps its pixels between presents
  SDL_Texture* frame_ = nullptr;  // the retained frame when it is not the output itself
  bool straight_ = false;         // the frame is the output
  int frameWidth_ = 0, frameHeight_ = 0;
  bool redrawAll_ = true;
  bool outputStale_ = true;
  bool incremental_ = true;
  bool pictureCopies_ = true;
  bool inkOnly_ = true;
  unsigned frameCount_ = 0;
  std::uint64_t nextSerial_ = 1;
  Affine toScreen_;
  std::vector<DrawItem> items_, previous_;
  Damage damage_;
  std::unordered_map<const void*, size_t> drawnIndex_;  // previous_ by object, kept to reuse its memory
  std::vector<PixelRect> copied_;                       // what changed since the output was last copied to
  std::vector<PixelRect> changedOutput_;
  std::vector<size_t> replacing_;  // the frame's unblended opaque straight copies, in drawing order
  FrameReport report_;
  std::unordered_map<std::string, ImageTexture> images_;  // by file and pixel size
  std::unordered_map<const Image*, ImageBinding> imageBindings_;
  std::unordered_map<const Text*, TextTexture> texts_;
  std::unordered_map<const VideoSurface*, VideoTexture> videos_;
  std::unordered_set<std::string> held_;
  std::array<SDL_Vertex, 4> vertices_{};
  TurnedPictures turned_;
  FrameCopier copier_;
};

}  // namespace engine
