#pragma once
// Video decoding with FFmpeg: the first video stream of a file, converted to RGBA at its own size.
// The threaded decoder opens and decodes on a worker thread a few pictures ahead of the play
// position, so the event thread only picks up finished pictures; the inline one decodes on the
// calling thread exactly as far as the position asks, which makes runs on a virtual clock repeat.
#include <memory>

#include "engine/system/video_source.h"

namespace engine {

enum class VideoDecoding { Threaded, Inline };

std::unique_ptr<VideoDecoder> makeVideoDecoder(VideoDecoding decoding);
VideoDecoderFactory videoDecoderFactory(VideoDecoding decoding);

}  // namespace engine
