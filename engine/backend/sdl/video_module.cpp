#include "engine/backend/sdl/video_module.h"

#include <dlfcn.h>

#include "engine/backend/sdl/program_module.h"

namespace engine {

std::unique_ptr<VideoDecoder> VideoModule::newDecoder(VideoDecoding decoding) {
  if (!tried_) {
    tried_ = true;
    // Never closed: decoders made by it may outlive any owner of this object, and FFmpeg keeps
    // state of its own once loaded.
    if (void* handle = openProgramModule("libflindle_video.so"))
      make_ = reinterpret_cast<MakeDecoder>(dlsym(handle, "flindle_new_video_decoder"));
  }
  if (!make_) return nullptr;
  return std::unique_ptr<VideoDecoder>(make_(static_cast<int>(decoding)));
}

}  // namespace engine
