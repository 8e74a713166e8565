/*
 * Passes the two directories to the saved data and the platform with all options to the engine.
 */
#include "app/shell/app_state.h"

namespace flindle {

AppState::AppState(engine::Platform& platform, const engine::EngineOptions& options)
    : savedData(engine::Documents(options.documentsDirectory), engine::Resources(options.resourceDirectory)),
      engine_(platform, options) {}

}  // namespace flindle
