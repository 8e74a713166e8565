#pragma once
// What a backend supplies to play a video file: decoded pictures by play position. The video view
// asks on every frame for the picture at its position; how the file is decoded (on a worker
// thread, or right there on virtual time) is the decoder's business.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One decoded picture, RGBA bytes in memory order, rows without padding.
struct VideoFrame {
  int width = 0;
  int height = 0;
  double timeMs = 0;         // when it shows, from the start of the file
  std::uint64_t number = 0;  // counts up from 1 within one pass through the file
  std::vector<std::uint8_t> rgba;
};

enum class VideoState { Opening, Ready, Failed };

struct VideoPoll {
  VideoState state = VideoState::Opening;
  std::shared_ptr<const VideoFrame> frame;  // the picture for the position; null until one is decoded
  bool ended = false;                       // the position has run past the last picture
  std::string error;                        // why it failed
};

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  // Starts on the file; may return before it is open.
  virtual void open(const std::string& filePath) = 0;
  // The state and the newest picture whose time is at or before positionMs.
  virtual VideoPoll poll(double positionMs) = 0;
  // Back to the first picture.
  virtual void rewind() = 0;
};

using VideoDecoderFactory = std::function<std::unique_ptr<VideoDecoder>()>;

}  // namespace engine
