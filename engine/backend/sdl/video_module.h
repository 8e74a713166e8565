#pragma once
// FFmpeg and its codec libraries are heavy and needed only while a video plays, so the decoder is
// a module of its own (libflindle_video.so), opened when the first decoder is asked for and kept
// open from then on (program_module.h says where it is found).
#include <memory>

#include "engine/backend/sdl/video_decoder.h"

namespace engine {

class VideoModule {
 public:
  VideoModule() = default;
  VideoModule(const VideoModule&) = delete;
  VideoModule& operator=(const VideoModule&) = delete;

  // Null when the module cannot be opened: the video view then reports its video as failed.
  std::unique_ptr<VideoDecoder> newDecoder(VideoDecoding decoding);

 private:
  using MakeDecoder = VideoDecoder* (*)(int decoding);
  bool tried_ = false;
  MakeDecoder make_ = nullptr;
};

}  // namespace engine
