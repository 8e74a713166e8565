#pragma once
// A whole app on the headless backend with the built resources and a fresh documents folder.
#include <memory>
#include <string>

#include "app/runner/scenario.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

inline flindle::ScenarioSetup appSetup(const std::string& documents, const std::string& edition = "Google Play",
                                       int width = 1024, int height = 768) {
  flindle::ScenarioSetup setup;
  setup.app.edition = edition;
  setup.app.engine.resourceDirectory = FLINDLE_RESOURCE_DIR;
  setup.app.engine.documentsDirectory = documents;
  setup.device = deviceWithScreen(width, height);
  return setup;
}

}  // namespace testing_support
