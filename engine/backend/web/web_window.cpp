#include "engine/backend/web/web_window.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <vector>

#include "engine/backend/sdl/frame_loop.h"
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
  std::unique_ptr<FrameLoop> loop;
  std::function<void()> beforeFrame;
  bool held = false;
  bool redrawPending = false;
  bool backPending = false;  // the browser's back gesture, for the next frame
  bool resumed = false;      // shown again: the next frame's steps are counted

  ~Impl() {
    if (running) emscripten_cancel_main_loop();
    loop.reset();
    drawing.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
  }

  void windowChanged(const SDL_WindowEvent& event);
  void refit();
  void answerBack();
};

WebWindow::WebWindow(int width, int height) : impl_(std::make_unique<Impl>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // SDL reads this hint when a texture is created, so it is set before there are any.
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
  const ContentArea& area = engine.area();
  SDL_RenderSetLogicalSize(impl.renderer, area.screenWidth, area.screenHeight);
  impl.drawing = std::make_unique<Renderer>(impl.renderer, fonts, area);
  FrameLoop::Hooks hooks;
  hooks.windowEvent = [&impl](const SDL_WindowEvent& event) { impl.windowChanged(event); };
  hooks.afterEvents = [&impl] { impl.answerBack(); };
  hooks.present = [&impl] { SDL_RenderPresent(impl.renderer); };
  impl.loop =
      std::make_unique<FrameLoop>(engine, *impl.drawing, std::move(step), std::move(hooks), emscripten_get_now());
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
  impl.loop->restartClock(emscripten_get_now());
  impl.redrawPending = true;
  impl.resumed = true;
  impl.drawing->outputLost();
  emscripten_resume_main_loop();
}

void WebWindow::backGesture(void* window) { static_cast<WebWindow*>(window)->impl_->backPending = true; }

// Ignored before run(), when there is no drawing object yet.
void WebWindow::setPartialRedraws(bool partial) {
  if (!impl_->drawing) return;
  impl_->drawing->setIncremental(partial);
  impl_->drawing->redrawAll();
  impl_->redrawPending = true;
}

void WebWindow::hold(bool held) { impl_->held = held; }

void WebWindow::frameCallback(void* window) { static_cast<WebWindow*>(window)->frame(); }

void WebWindow::Impl::windowChanged(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) refit();
  if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) drawing->redrawAll();
}

// The back gesture is a back key pressed and released, after the frame's other input; the page
// is told whether the game used it.
void WebWindow::Impl::answerBack() {
  if (!backPending) return;
  backPending = false;
  KeyEvent back;
  if (!keyFromKeyboard(SDLK_AC_BACK, nativeKeyCodesFor(engine->device().platformName), back)) return;
  const bool used = engine->key(back);
  back.phase = "up";
  engine->key(back);
  flindle_web_back_answered(used ? 1 : 0);
}

// A turned phone or a resized page: the game is laid out again for the canvas's new drawing
// buffer, one content pixel to one canvas pixel, rather than scaled with bars.
void WebWindow::Impl::refit() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  // An empty drawing buffer keeps the previous layout.
  if (width < 1 || height < 1) return;
  SDL_RenderSetLogicalSize(renderer, width, height);
  engine->refit(width, height);
}

void WebWindow::frame() {
  Impl& impl = *impl_;
  const double startMs = emscripten_get_now();
  ++counts_.animationFrames;
  impl.beforeFrame();
  const FrameLoop::Turn turn = impl.loop->turn(emscripten_get_now(), impl.redrawPending, impl.held);
  impl.redrawPending = false;
  if (turn.presented) ++counts_.presented;
  counts_.steps += static_cast<std::uint64_t>(turn.steps);
  if (impl.resumed) counts_.resumedSteps = turn.steps;
  impl.resumed = false;
  if (turn.drawn) {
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
