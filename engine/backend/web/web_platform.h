#pragma once
// The browser as the engine's machine: the page's clock, links through the page (a new tab, https
// and store links only), SDL_mixer audio held back until the page's first gesture, SDL_ttf text,
// the browser's fetch and its video decoder.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/platform.h"

namespace engine {

class FetchWorker;
class FontLibrary;
class GestureAudioDevice;

class WebPlatform : public Platform {
 public:
  // fallbackFont: the font for a text whose font file is unusable (the browser has no system fonts).
  WebPlatform(DeviceInfo device, const std::string& fallbackFont);
  ~WebPlatform() override;

  const DeviceInfo& device() const override { return device_; }
  std::int64_t wallClockSeconds(double engineNowMs) const override;
  void openURL(const std::string& url) override;
  AudioDevice& audio() override;
  TextSize measureText(const std::string& fontFile, float fontSize, const std::string& text) override;
  std::unique_ptr<HttpClient> newHttpClient(HttpClient::Report report) override;
  std::unique_ptr<VideoDecoder> newVideoDecoder() override;

  FontLibrary& fonts() { return *fonts_; }
  // Once a frame on the event thread: starts sound once the page has had its gesture, and reports
  // the transfers that have finished.
  void poll();

 private:
  DeviceInfo device_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<GestureAudioDevice> audio_;
  std::weak_ptr<FetchWorker> fetches_;  // owned by the engine's network through its client
};

}  // namespace engine
