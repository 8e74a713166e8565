/*
 * Plays a video through the page's functions, addressed by an integer id where zero means none is
 * open. Each poll reads the state first, then the size, and only then asks for a picture; when no
 * new one comes, the last frame is returned again.
 */
#include "engine/backend/web/browser_video_decoder.h"

#include <cstdint>

#include "engine/backend/web/js_glue.h"

namespace engine {

namespace {

constexpr int kFailed = 2;
constexpr int kReady = 1;
constexpr int kEnded = 4;

// What flindle_web_video_poll writes beside the picture.
struct PictureInfo {
  // The page fills these fields through a pointer, so their order and sizes must match what it
  // writes.
  std::int32_t width;
  std::int32_t height;
  double timeMs;
};

}  // namespace

BrowserVideoDecoder::~BrowserVideoDecoder() {
  if (id_) flindle_web_video_close(id_);
}

void BrowserVideoDecoder::open(const std::string& filePath) {
  if (id_) flindle_web_video_close(id_);
  id_ = flindle_web_video_open(filePath.c_str());
  pictures_ = 0;
  frame_.reset();
}

VideoPoll BrowserVideoDecoder::poll(double positionMs) {
  VideoPoll result;
  int state = id_ ? flindle_web_video_state(id_) : kFailed;
  // The low two bits hold the state and the next one the ended flag: 5 means ready and ended.
  if ((state & 3) == kFailed) {
    result.state = VideoState::Failed;
    result.error = "the browser cannot play this video";
    return result;
  }
  if ((state & 3) != kReady) return result;
  result.state = VideoState::Ready;

  std::int32_t size[2] = {0, 0};
  flindle_web_video_size(id_, size);
  const int capacity = size[0] * size[1] * 4;
  if (capacity > 0) {
    // Most polls bring no new picture: the buffer waits for one and becomes its frame.
    spare_.resize(static_cast<std::size_t>(capacity));
    PictureInfo info{};
    if (flindle_web_video_poll(id_, positionMs, spare_.data(), capacity, &info)) {
      auto frame = std::make_shared<VideoFrame>();
      frame->width = info.width;
      frame->height = info.height;
      frame->timeMs = info.timeMs;
      frame->number = ++pictures_;
      // Moving the buffer saves a second copy of the pixels; the next poll sizes a new one.
      frame->rgba = std::move(spare_);
      spare_.clear();
      frame_ = std::move(frame);
    }
  }
  result.frame = frame_;
  result.ended = (state & kEnded) != 0;
  return result;
}

void BrowserVideoDecoder::rewind() {
  if (id_) flindle_web_video_rewind(id_);
  // Numbering starts again at 1, while the old frame stays on show until a new picture is copied.
  pictures_ = 0;
}

VideoDecoderFactory browserVideoDecoderFactory() {
  return [] { return std::make_unique<BrowserVideoDecoder>(); };
}

}  // namespace engine
