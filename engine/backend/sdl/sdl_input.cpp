/*
 * Feeds SDL events to the engine as touches and key events. The mouse and finger branches both end
 * in touchAt, while the keyboard and controller branches look up a name and code first and drop
 * what has none. The held mouse button and the finger being followed are remembered between
 * events, so moves and releases reach the engine only for a press it was told of.
 */
#include "engine/backend/sdl/sdl_input.h"

#include "engine/core/engine.h"

namespace engine {
namespace {

void touchAt(Engine& engine, TouchPhase phase, float pixelX, float pixelY) {
  const ContentArea& area = engine.area();
  TouchEvent event;
  event.phase = phase;
  event.x = area.toContentX(pixelX);
  event.y = area.toContentY(pixelY);
  engine.touch(event);
}

}  // namespace

SdlInput::~SdlInput() {
  for (auto* controller : controllers_) SDL_GameControllerClose(controller);
}

bool SdlInput::handle(const SDL_Event& event, Engine& engine) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can repeat a finger's touch as mouse events marked SDL_TOUCH_MOUSEID; without this
      // test one press would begin two touches.
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = true;
        touchAt(engine, TouchPhase::Began, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      }
      return true;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID)
        touchAt(engine, TouchPhase::Moved, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && mouseDown_ && event.button.which != SDL_TOUCH_MOUSEID) {
        mouseDown_ = false;
        touchAt(engine, TouchPhase::Ended, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger at a time, as a toddler's game expects.
      if (event.type == SDL_FINGERDOWN && activeFinger_ == -1) activeFinger_ = event.tfinger.fingerId;
      // While finger 7 is down, finger 8's press, moves and release all stop here. With no finger
      // followed, a stray motion stops here too, since only a press claims the slot.
      if (event.tfinger.fingerId != activeFinger_) return true;
      TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
      if (event.type == SDL_FINGERUP) activeFinger_ = -1;
      const ContentArea& area = engine.area();
      // SDL gives finger positions as fractions of the window, so x 0.5 on an 800-wide screen
      // becomes 400.
      touchAt(engine, phase, event.tfinger.x * static_cast<float>(area.screenWidth),
              event.tfinger.y * static_cast<float>(area.screenHeight));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is swallowed, so a held key gives one "down" and one "up".
      if (event.key.repeat) return true;
      KeyEvent key;
      if (!keyFromKeyboard(event.key.keysym.sym, keyCodes_, key)) return true;
      key.phase = event.type == SDL_KEYDOWN ? "down" : "up";
      engine.key(key);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // A controller that fails to open is not stored, so the destructor closes only valid
      // handles.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
        controllers_.push_back(controller);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      KeyEvent key;
      if (!keyFromController(static_cast<SDL_GameControllerButton>(event.cbutton.button), keyCodes_, key)) return true;
      key.phase = event.type == SDL_CONTROLLERBUTTONDOWN ? "down" : "up";
      engine.key(key);
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
