#pragma once
// A video decoded by the browser (library_video.js): the engine's video view asks for the picture
// at its play position as with any decoder; the page copies the picture on show into memory.
#include <memory>
#include <string>
#include <vector>

#include "engine/system/video_source.h"

namespace engine {

class BrowserVideoDecoder : public VideoDecoder {
 public:
  BrowserVideoDecoder() = default;
  ~BrowserVideoDecoder() override;
  BrowserVideoDecoder(const BrowserVideoDecoder&) = delete;
  BrowserVideoDecoder& operator=(const BrowserVideoDecoder&) = delete;

  void open(const std::string& filePath) override;
  VideoPoll poll(double positionMs) override;
  void rewind() override;

 private:
  int id_ = 0;
  std::uint64_t pictures_ = 0;  // copied in this pass through the file
  std::shared_ptr<const VideoFrame> frame_;
  std::vector<std::uint8_t> spare_;
};

VideoDecoderFactory browserVideoDecoderFactory();

}  // namespace engine
