#pragma once
// The real machine: the desktop's clock, its URL opener, SDL_mixer audio and SDL_ttf text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl/video_module.h"
#include "engine/core/platform.h"

namespace engine {

class FontLibrary;
class SdlAudioDevice;

class SdlPlatform : public Platform {
 public:
  // With clockStartSeconds the wall clock starts there and runs on the game's clock, as in the
  // headless runner, so that a benchmark can replay what the clock seeds; else it is the desktop's.
  explicit SdlPlatform(DeviceInfo device, std::optional<std::int64_t> clockStartSeconds = std::nullopt);
  ~SdlPlatform() override;

  const DeviceInfo& device() const override { return device_; }
  std::int64_t wallClockSeconds(double engineNowMs) const override;
  void openURL(const std::string& url) override;
  AudioDevice& audio() override;
  TextSize measureText(const std::string& fontFile, float fontSize, const std::string& text) override;
  std::unique_ptr<HttpClient> newHttpClient(HttpClient::Report report) override;
  std::unique_ptr<VideoDecoder> newVideoDecoder() override;

  FontLibrary& fonts() { return *fonts_; }

  // The desktop's per-user folder for the app's documents ("" when SDL cannot give one).
  static std::string preferencePath();
  // The two-letter country of the desktop's preferred locale, or "US".
  static std::string localeCountry();

 private:
  DeviceInfo device_;
  std::optional<std::int64_t> clockStartSeconds_;
  std::unique_ptr<FontLibrary> fonts_;
  VideoModule videos_;
  std::unique_ptr<SdlAudioDevice> audio_;
};

}  // namespace engine
