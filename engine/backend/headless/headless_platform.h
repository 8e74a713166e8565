#pragma once
// The test machine: the device facts it is told, a wall clock derived from the virtual engine
// clock, silent audio on virtual time, real text measurement, and opened URLs recorded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/video_module.h"
#include "engine/core/platform.h"

namespace engine {

class FontLibrary;
class VirtualAudioDevice;

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(DeviceInfo device, std::int64_t clockStartSeconds);
  ~HeadlessPlatform() override;

  const DeviceInfo& device() const override { return device_; }
  std::int64_t wallClockSeconds(double engineNowMs) const override;
  void openURL(const std::string& url) override;
  AudioDevice& audio() override;
  TextSize measureText(const std::string& fontFile, float fontSize, const std::string& text) override;
  std::unique_ptr<HttpClient> newHttpClient(HttpClient::Report report) override;
  std::unique_ptr<VideoDecoder> newVideoDecoder() override;

  FontLibrary& fonts() { return *fonts_; }

 private:
  DeviceInfo device_;
  std::int64_t clockStartSeconds_;
  std::unique_ptr<FontLibrary> fonts_;
  VideoModule videos_;
  std::unique_ptr<VirtualAudioDevice> audio_;
};

}  // namespace engine
