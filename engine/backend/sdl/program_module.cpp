/*
 * Paths start from the directory SDL reports for the executable, so the working directory doesn't
 * matter for the first attempt.
 */
#include "engine/backend/sdl/program_module.h"

#include <SDL.h>
#include <dlfcn.h>

namespace engine {

void* openProgramModule(const std::string& fileName) {
  char* base = SDL_GetBasePath();
  if (!base) return nullptr;
  std::string programDir = base;
  SDL_free(base);
  if (void* installed = dlopen((programDir + FLINDLE_MODULES_FROM_PROGRAM "/" + fileName).c_str(), RTLD_NOW | RTLD_LOCAL))
    return installed;
  // The closing slash keeps a sibling folder such as build2 from matching build.
  const std::string buildTree = FLINDLE_BUILD_TREE "/";
  if (programDir.compare(0, buildTree.size(), buildTree) != 0) return nullptr;
  return dlopen((FLINDLE_MODULES_BUILT "/" + fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace engine
