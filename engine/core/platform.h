#pragma once
// What a backend gives the engine: the device's facts, a wall clock, a URL opener, audio, text
// measurement, and makers of its HTTP client and video decoders. Only backends know SDL, the
// browser or the virtual machine behind them; the engine and the game see only this.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/display/text.h"
#include "engine/net/http_client.h"
#include "engine/system/device_info.h"
#include "engine/system/video_source.h"

namespace engine {

// A wall clock started at startSeconds and run on the game's clock: the same seconds on every run,
// for a virtual machine and for a window replaying a run.
inline std::int64_t wallClockFromStart(std::int64_t startSeconds, double engineNowMs) {
  return startSeconds + static_cast<std::int64_t>(std::floor(engineNowMs / 1000.0));
}

class Platform {
 public:
  virtual ~Platform() = default;
  virtual const DeviceInfo& device() const = 0;
  // Whole seconds of wall-clock time; engineNowMs lets a virtual machine derive it from its clock.
  virtual std::int64_t wallClockSeconds(double engineNowMs) const = 0;
  virtual void openURL(const std::string& url) = 0;
  virtual AudioDevice& audio() = 0;
  // Size in content units of a text at a font size given in content units.
  virtual TextSize measureText(const std::string& fontFile, float fontSize, const std::string& text) = 0;
  // The client that runs the Network's transfers, made on a request that goes out when the Network
  // holds none (it lets an idle client go); null leaves the machine offline.
  virtual std::unique_ptr<HttpClient> newHttpClient(HttpClient::Report report) = 0;
  // A decoder for one video view; null makes every load fail with an error event.
  virtual std::unique_ptr<VideoDecoder> newVideoDecoder() = 0;
};

}  // namespace engine
