// The one symbol the video module exports: a decoder the caller owns and deletes.
#include "engine/backend/sdl/video_decoder.h"

extern "C" __attribute__((visibility("default"))) engine::VideoDecoder* flindle_new_video_decoder(int decoding) {
  return engine::makeVideoDecoder(static_cast<engine::VideoDecoding>(decoding)).release();
}
