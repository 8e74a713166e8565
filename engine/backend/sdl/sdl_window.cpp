#include "engine/backend/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/renderer.h"
#include "engine/backend/sdl/sdl_keys.h"
#include "engine/core/engine.h"

namespace engine {

struct SdlWindow::Impl {
  WindowOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_GameController*> controllers;
  bool mouseDown = false;
  SDL_FingerID activeFinger = -1;

  ~Impl() {
    for (auto* controller : controllers) SDL_GameControllerClose(controller);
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
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
  if (!impl_->window) {
    error_ = SDL_GetError();
    return;
  }
  // Without a display (offscreen driver) a GL renderer would be emulated on every core.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool headlessDisplay = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (!headlessDisplay)
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl_->renderer) {
    error_ = SDL_GetError();
    return;
  }
  // The content is laid out for the requested screen; a resized window scales it with bars.
  SDL_RenderSetLogicalSize(impl_->renderer, options.width, options.height);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::isOpen() const { return impl_->window && impl_->renderer; }

void SdlWindow::run(Engine& engine, FontLibrary& fonts, const std::function<void()>& step) {
  if (!isOpen()) return;
  Renderer renderer(impl_->renderer, fonts, engine.area());
  const ContentArea& area = engine.area();
  // Native codes in the convention of the platform the device reports, as the key adapter reads them.
  const NativeKeyCodes keyCodes = nativeKeyCodesFor(engine.device().platformName);
  auto touchAt = [&](TouchPhase phase, float pixelX, float pixelY) {
    TouchEvent event;
    event.phase = phase;
    event.x = area.toContentX(pixelX);
    event.y = area.toContentY(pixelY);
    engine.touch(event);
  };

  SDL_RendererInfo info{};
  bool vsync = SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 previous = SDL_GetPerformanceCounter();
  double pending = 0;
  bool running = true;
  while (running && !closeRequested_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: running = false; break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            impl_->mouseDown = true;
            touchAt(TouchPhase::Began, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
          }
          break;
        case SDL_MOUSEMOTION:
          if (impl_->mouseDown && event.motion.which != SDL_TOUCH_MOUSEID)
            touchAt(TouchPhase::Moved, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT && impl_->mouseDown && event.button.which != SDL_TOUCH_MOUSEID) {
            impl_->mouseDown = false;
            touchAt(TouchPhase::Ended, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
          }
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // One finger at a time, as a toddler's game expects.
          if (event.type == SDL_FINGERDOWN && impl_->activeFinger == -1) impl_->activeFinger = event.tfinger.fingerId;
          if (event.tfinger.fingerId != impl_->activeFinger) break;
          TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                             : event.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
          if (event.type == SDL_FINGERUP) impl_->activeFinger = -1;
          touchAt(phase, event.tfinger.x * static_cast<float>(area.screenWidth),
                  event.tfinger.y * static_cast<float>(area.screenHeight));
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (event.key.repeat) break;
          KeyEvent key;
          if (!keyFromKeyboard(event.key.keysym.sym, keyCodes, key)) break;
          key.phase = event.type == SDL_KEYDOWN ? "down" : "up";
          engine.key(key);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
            impl_->controllers.push_back(controller);
          break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
          KeyEvent key;
          if (!keyFromController(static_cast<SDL_GameControllerButton>(event.cbutton.button), keyCodes, key)) break;
          key.phase = event.type == SDL_CONTROLLERBUTTONDOWN ? "down" : "up";
          engine.key(key);
          break;
        }
        default: break;
      }
    }

    Uint64 now = SDL_GetPerformanceCounter();
    pending += static_cast<double>(now - previous) * 1000.0 / frequency;
    previous = now;
    // After a stall, catch up a little rather than racing through seconds of game time.
    if (pending > 5 * Engine::kFrameMs) pending = 5 * Engine::kFrameMs;
    while (pending >= Engine::kFrameMs && !closeRequested_) {
      step();
      pending -= Engine::kFrameMs;
    }
    renderer.draw(engine.display());
    SDL_RenderPresent(impl_->renderer);
    // Without vsync, sleep out the rest of the frame instead of spinning.
    if (!vsync) SDL_Delay(static_cast<Uint32>(std::max(1.0, Engine::kFrameMs - pending)));
  }
}

}  // namespace engine
