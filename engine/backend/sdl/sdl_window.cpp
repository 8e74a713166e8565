#include "engine/backend/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/renderer.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// A GL renderer whose GL is Mesa's software rasteriser fills every pixel on the CPU, slower than
// SDL's own software renderer; the renderer's context is current right after its creation.
bool runsOnSoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return SDL_strstr(text, "llvmpipe") || SDL_strstr(text, "softpipe") || SDL_strstr(text, "swrast") ||
         SDL_strstr(text, "Software Rasterizer");
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
  // Present the software frame as it is, not through a GL texture of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* createRenderer(SDL_Window* window, const std::string& driver) {
  if (driver == "software") return createSoftwareRenderer(window);
  if (!driver.empty()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) return renderer;
    return SDL_CreateRenderer(window, -1, 0);
  }
  // Without a display (the offscreen driver) there is no GPU to ask for.
  const char* video = SDL_GetCurrentVideoDriver();
  bool headlessDisplay = video && (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0);
  if (!headlessDisplay) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
      if (!runsOnSoftwareRasteriser(renderer)) return renderer;
      SDL_DestroyRenderer(renderer);
    }
  }
  return createSoftwareRenderer(window);
}

}  // namespace

struct SdlWindow::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  ~Impl() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }
};

SdlWindow::SdlWindow(WindowOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!impl_->window) {
    error_ = SDL_GetError();
    return;
  }
  impl_->renderer = createRenderer(impl_->window, options.renderDriver);
  if (!impl_->renderer) {
    error_ = SDL_GetError();
    return;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(impl_->renderer, &info) == 0 && info.name) stats_.renderer = info.name;
  // The content is laid out for the requested screen; a resized window scales it with bars.
  SDL_RenderSetLogicalSize(impl_->renderer, options.width, options.height);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::isOpen() const { return impl_->window && impl_->renderer; }

void SdlWindow::run(Engine& engine, FontLibrary& fonts, const std::function<void()>& step) {
  if (!isOpen()) return;
  Renderer renderer(impl_->renderer, fonts, engine.area());
  // Native codes in the convention of the platform the device reports, as the key adapter reads them.
  SdlInput input(nativeKeyCodesFor(engine.device().platformName));

  SDL_RendererInfo info{};
  bool vsync = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 previous = SDL_GetPerformanceCounter();
  double pending = 0;
  Uint64 lastStep = 0;
  stats_.stepIntervalsUs.reserve(1 << 16);
  stats_.pixelsDrawnByTurn.reserve(1 << 16);
  bool running = true;
  while (running && !closeRequested_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: running = false; break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            renderer.outputLost();
          break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          renderer.redrawAll();
          renderer.outputLost();
          break;
        default: input.handle(event, engine); break;
      }
    }

    Uint64 now = SDL_GetPerformanceCounter();
    pending += static_cast<double>(now - previous) * 1000.0 / frequency;
    previous = now;
    // After a stall, catch up a little rather than racing through seconds of game time.
    if (pending > 5 * Engine::kFrameMs) {
      stats_.droppedSteps += static_cast<std::uint64_t>(pending / Engine::kFrameMs) - 5;
      pending = 5 * Engine::kFrameMs;
    }
    int steps = 0;
    while (pending >= Engine::kFrameMs && !closeRequested_) {
      step();
      pending -= Engine::kFrameMs;
      ++steps;
    }
    // Nothing changed on screen: nothing is drawn and nothing presented.
    bool drawn = steps > 0 && renderer.draw(engine.display());
    bool presented = drawn || (steps > 0 && renderer.outputIsStale());
    if (presented) {
      renderer.copyToOutput();
      SDL_RenderPresent(impl_->renderer);
      ++stats_.presented;
      stats_.pixelsDrawn += renderer.lastFrame().pixelsDrawn;
      stats_.pixelsRedrawn += renderer.lastFrame().pixelsRedrawn;
    }
    if (steps > 0) {
      stats_.steps += static_cast<std::uint64_t>(steps);
      stats_.lateSteps += static_cast<std::uint64_t>(steps - 1);
      if (lastStep != 0) {
        stats_.stepIntervalsUs.push_back(
            static_cast<std::uint32_t>(static_cast<double>(now - lastStep) * 1e6 / frequency));
        stats_.pixelsDrawnByTurn.push_back(drawn ? renderer.lastFrame().pixelsDrawn : 0);
      }
      lastStep = now;
    }
    // Without vsync, or without a present to wait on, sleep out the rest of the frame.
    if (!vsync || !presented) SDL_Delay(static_cast<Uint32>(std::max(1.0, Engine::kFrameMs - pending)));
  }
}

}  // namespace engine
