#include "engine/backend/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/frame_loop.h"
#include "engine/backend/sdl/heap_policy.h"
#include "engine/backend/sdl/renderer.h"
#include "engine/backend/sdl/renderer_choice.h"
#include "engine/core/engine.h"
#include "engine/display/rect_merger.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
// How much larger than what changed the rectangles shown may be, to be fewer.
constexpr double kPresentGrowth = 0.08;

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
  // Present the software frame as it is, not through a GL texture of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* createNamedRenderer(SDL_Window* window, const std::string& driver) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return renderer;
  return SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

struct SdlWindow::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool onWindowSurface = false;  // the software renderer, drawing on the window's surface
  RectMerger merger;
  std::vector<SDL_Rect> updates;

  bool openWindow();
  bool createRenderer(const RendererChoice& choice);
  std::int64_t present(const std::vector<PixelRect>& changed);

  ~Impl() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(kSubsystems);
  }
};

bool SdlWindow::Impl::openWindow() {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                            options.height, flags);
  return window != nullptr;
}

// A GL renderer on a software rasteriser is slower than SDL's own software renderer. Giving it up
// leaves its GL stack loaded, with its rasteriser's threads, until the display connection that
// holds it closes: the window goes, and the video subsystem is started again without it.
bool SdlWindow::Impl::createRenderer(const RendererChoice& choice) {
  switch (choice.kind) {
    case RendererChoice::Kind::Named: renderer = createNamedRenderer(window, choice.driver); break;
    case RendererChoice::Kind::Software: renderer = createSoftwareRenderer(window); break;
    case RendererChoice::Kind::Accelerated:
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
      if (renderer && !runsOnSoftwareRasteriser(renderer)) break;
      if (renderer) SDL_DestroyRenderer(renderer);
      renderer = nullptr;
      SDL_DestroyWindow(window);
      window = nullptr;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      returnFreedHeap();
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !openWindow()) return false;
      renderer = createSoftwareRenderer(window);
      break;
  }
  return renderer != nullptr;
}

// The software renderer draws on the window's own surface, which can show just the rectangles
// that changed, merged into a few (each update costs the display server about the same, however
// small); a GPU renderer swaps the whole window. Returns the pixels presented.
std::int64_t SdlWindow::Impl::present(const std::vector<PixelRect>& changed) {
  if (changed.empty()) return 0;
  if (onWindowSurface) {
    updates.clear();
    std::int64_t area = 0;
    for (const PixelRect& rect : merger.merge(changed, kPresentGrowth)) {
      updates.push_back({rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0});
      area += rect.area();
    }
    SDL_RenderFlush(renderer);
    if (SDL_UpdateWindowSurfaceRects(window, updates.data(), static_cast<int>(updates.size())) == 0) return area;
  }
  SDL_RenderPresent(renderer);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return std::int64_t{width} * height;
}

SdlWindow::SdlWindow(WindowOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (SDL_InitSubSystem(kSubsystems) != 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!impl_->openWindow()) {
    error_ = SDL_GetError();
    return;
  }
  const RendererChoice choice =
      chooseRenderer(options.renderDriver, SDL_GetCurrentVideoDriver(), hasGpuDevice(options.deviceDirectory));
  if (!impl_->createRenderer(choice)) {
    error_ = SDL_GetError();
    return;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(impl_->renderer, &info) == 0 && info.name) stats_.renderer = info.name;
  impl_->onWindowSurface = stats_.renderer == "software";
  // The content is laid out for the requested screen; a resized window scales it with bars.
  SDL_RenderSetLogicalSize(impl_->renderer, options.width, options.height);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::isOpen() const { return impl_->window && impl_->renderer; }

float SdlWindow::pixelsPerMm() const {
  if (!impl_->window) return 0;
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  float diagonal = 0, horizontal = 0, vertical = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0 || !(horizontal > 0)) return 0;
  return horizontal / 25.4f;
}

void SdlWindow::run(Engine& engine, FontLibrary& fonts, const std::function<void()>& step) {
  if (!isOpen()) return;
  Renderer renderer(impl_->renderer, fonts, engine.area());
  FrameLoop::Hooks hooks;
  hooks.stopped = [this] { return closeRequested_; };
  hooks.present = [&] { stats_.pixelsPresented += impl_->present(renderer.changedOutput()); };
  FrameLoop loop(engine, renderer, step, std::move(hooks), 0);

  SDL_RendererInfo info{};
  bool vsync = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 start = SDL_GetPerformanceCounter();
  Uint64 lastStep = 0;
  stats_.stepIntervalsUs.reserve(1 << 16);
  stats_.pixelsDrawnByTurn.reserve(1 << 16);
  stats_.pixelsRedrawnByTurn.reserve(1 << 16);
  bool running = true;
  while (running && !closeRequested_) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const FrameLoop::Turn turn = loop.turn(static_cast<double>(now - start) * 1000.0 / frequency);
    running = !turn.quit;
    stats_.droppedSteps += turn.dropped;
    if (turn.presented) {
      ++stats_.presented;
      stats_.pixelsDrawn += renderer.lastFrame().pixelsDrawn;
      stats_.pixelsRedrawn += renderer.lastFrame().pixelsRedrawn;
    }
    if (turn.steps > 0) {
      stats_.steps += static_cast<std::uint64_t>(turn.steps);
      stats_.lateSteps += static_cast<std::uint64_t>(turn.steps - 1);
      if (lastStep != 0) {
        stats_.stepIntervalsUs.push_back(
            static_cast<std::uint32_t>(static_cast<double>(now - lastStep) * 1e6 / frequency));
        stats_.pixelsDrawnByTurn.push_back(turn.drawn ? renderer.lastFrame().pixelsDrawn : 0);
        stats_.pixelsRedrawnByTurn.push_back(turn.drawn ? renderer.lastFrame().pixelsRedrawn : 0);
      }
      lastStep = now;
    }
    // Without vsync, or without a present to wait on, sleep out the rest of the frame.
    if (!vsync || !turn.presented) SDL_Delay(static_cast<Uint32>(std::max(1.0, Engine::kFrameMs - loop.pendingMs())));
  }
}

}  // namespace engine
