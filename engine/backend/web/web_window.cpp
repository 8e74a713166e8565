#include "engine/backend/web/web_window.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <vector>

#include "engine/backend/sdl/renderer.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/backend/web/js_glue.h"
#include "engine/core/engine.h"

namespace engine {

struct WebWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool running = false;

  Engine* engine = nullptr;
  std::unique_ptr<Renderer> drawing;
  std::unique_ptr<SdlInput> input;
  std::function<void()> beforeFrame, step;
  double previousMs = 0;
  double pendingMs = 0;
  bool held = false;
  bool redrawPending = false;
  bool backPending = false;  // the browser's back gesture, for the next frame
  bool resumed = false;      // shown again: the next frame's steps are counted

  ~Impl() {
    if (running) emscripten_cancel_main_loop();
    drawing.reset();
    input.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }

  void handle(const SDL_Event& event);
  void refit();
};

WebWindow::WebWindow(int width, int height) : impl_(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  impl_->window = SDL_CreateWindow("Flindle", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) {
    error_ = SDL_GetError();
    return;
  }
  // The browser paces frames itself; WebGL underneath.
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED);
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl_->renderer) {
    error_ = SDL_GetError();
    return;
  }
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

WebWindow::~WebWindow() = default;

bool WebWindow::isOpen() const { return impl_->window && impl_->renderer; }

void WebWindow::run(Engine& engine, FontLibrary& fonts, std::function<void()> beforeFrame, std::function<void()> step) {
  if (!isOpen()) return;
  Impl& impl = *impl_;
  impl.engine = &engine;
  impl.beforeFrame = std::move(beforeFrame);
  impl.step = std::move(step);
  impl.input = std::make_unique<SdlInput>(nativeKeyCodesFor(engine.device().platformName));
  const ContentArea& area = engine.area();
  SDL_RenderSetLogicalSize(impl.renderer, area.screenWidth, area.screenHeight);
  impl.drawing = std::make_unique<Renderer>(impl.renderer, fonts, area);
  impl.previousMs = emscripten_get_now();
  impl.running = true;
  // fps 0: the browser's animation frames; no simulated infinite loop, so run() returns.
  emscripten_set_main_loop_arg(&WebWindow::frameCallback, this, 0, 0);
  flindle_web_watch_page_life(&WebWindow::pageLifeChanged, this);
  flindle_web_watch_back_gesture(&WebWindow::backGesture, this);
}

// Called by the page outside any frame; the window lives as long as the page.
void WebWindow::pageLifeChanged(void* window, int hidden) {
  auto* self = static_cast<WebWindow*>(window);
  Impl& impl = *self->impl_;
  if (!impl.running) return;
  if (hidden) {
    ++self->counts_.hidings;
    emscripten_pause_main_loop();
    return;
  }
  // The time away is not played: the game goes on from where it stood.
  impl.previousMs = emscripten_get_now();
  impl.pendingMs = 0;
  impl.redrawPending = true;
  impl.resumed = true;
  impl.drawing->outputLost();
  emscripten_resume_main_loop();
}

void WebWindow::backGesture(void* window) { static_cast<WebWindow*>(window)->impl_->backPending = true; }

void WebWindow::setPartialRedraws(bool partial) {
  if (!impl_->drawing) return;
  impl_->drawing->setIncremental(partial);
  impl_->drawing->redrawAll();
  impl_->redrawPending = true;
}

void WebWindow::hold(bool held) { impl_->held = held; }

void WebWindow::frameCallback(void* window) { static_cast<WebWindow*>(window)->frame(); }

void WebWindow::Impl::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refit();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        drawing->redrawAll();
        drawing->outputLost();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      drawing->redrawAll();
      drawing->outputLost();
      break;
    default: input->handle(event, *engine); break;
  }
}

// A turned phone or a resized page: the game is laid out again for the canvas's new drawing
// buffer, one content pixel to one canvas pixel, rather than scaled with bars.
void WebWindow::Impl::refit() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (width < 1 || height < 1) return;
  SDL_RenderSetLogicalSize(renderer, width, height);
  engine->refit(width, height);
}

void WebWindow::frame() {
  Impl& impl = *impl_;
  const double startMs = emscripten_get_now();
  ++counts_.animationFrames;
  impl.beforeFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl.handle(event);
  if (impl.backPending) {
    impl.backPending = false;
    KeyEvent back;
    if (keyFromKeyboard(SDLK_AC_BACK, nativeKeyCodesFor(impl.engine->device().platformName), back)) {
      const bool used = impl.engine->key(back);
      back.phase = "up";
      impl.engine->key(back);
      flindle_web_back_answered(used ? 1 : 0);
    }
  }

  const double now = emscripten_get_now();
  impl.pendingMs = impl.held ? 0 : impl.pendingMs + (now - impl.previousMs);
  impl.previousMs = now;
  // A hidden tab gets no frames; back again, it catches up a little rather than racing through
  // seconds of game time.
  if (impl.pendingMs > 5 * Engine::kFrameMs) impl.pendingMs = 5 * Engine::kFrameMs;
  int steps = 0;
  while (impl.pendingMs >= Engine::kFrameMs) {
    impl.step();
    impl.pendingMs -= Engine::kFrameMs;
    ++steps;
  }
  // Nothing changed on screen: nothing drawn, nothing presented.
  const bool due = steps > 0 || impl.redrawPending;
  impl.redrawPending = false;
  bool drawn = due && impl.drawing->draw(impl.engine->display());
  if (drawn || (due && impl.drawing->outputIsStale())) {
    impl.drawing->copyToOutput();
    SDL_RenderPresent(impl.renderer);
    ++counts_.presented;
  }
  counts_.steps += static_cast<std::uint64_t>(steps);
  if (impl.resumed) counts_.resumedSteps = steps;
  impl.resumed = false;
  if (drawn) {
    const FrameReport& report = impl.drawing->lastFrame();
    ++counts_.drawn;
    if (report.full) ++counts_.drawnWhole;
    counts_.pixelsRedrawn += report.pixelsRedrawn;
    counts_.pixelsDrawn += report.pixelsDrawn;
  }
  const ContentArea& area = impl.engine->area();
  counts_.screenPixels = static_cast<std::int64_t>(area.screenWidth) * area.screenHeight;
  counts_.busyMs += emscripten_get_now() - startMs;
}

}  // namespace engine
