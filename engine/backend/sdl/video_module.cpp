#include "engine/backend/sdl/video_module.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace engine {
namespace {

void* openModule() {
  if (char* base = SDL_GetBasePath()) {
    std::string installed = std::string(base) + FLINDLE_VIDEO_MODULE_FROM_PROGRAM;
    SDL_free(base);
    if (void* handle = dlopen(installed.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  }
  return dlopen(FLINDLE_VIDEO_MODULE_BUILT, RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::unique_ptr<VideoDecoder> VideoModule::newDecoder(VideoDecoding decoding) {
  if (!tried_) {
    tried_ = true;
    // Never closed: decoders made by it may outlive any owner of this object, and FFmpeg keeps
    // state of its own once loaded.
    if (void* handle = openModule()) make_ = reinterpret_cast<MakeDecoder>(dlsym(handle, "flindle_new_video_decoder"));
  }
  if (!make_) return nullptr;
  return std::unique_ptr<VideoDecoder>(make_(static_cast<int>(decoding)));
}

}  // namespace engine
