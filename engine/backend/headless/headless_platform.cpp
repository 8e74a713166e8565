#include "engine/backend/headless/headless_platform.h"

#include "engine/backend/headless/virtual_audio_device.h"
#include "engine/backend/sdl/http_module.h"
#include "engine/backend/sdl/font_library.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(DeviceInfo device, std::int64_t clockStartSeconds)
    : device_(std::move(device)),
      clockStartSeconds_(clockStartSeconds),
      fonts_(std::make_unique<FontLibrary>()),
      audio_(std::make_unique<VirtualAudioDevice>()) {}

HeadlessPlatform::~HeadlessPlatform() = default;

std::int64_t HeadlessPlatform::wallClockSeconds(double engineNowMs) const {
  return wallClockFromStart(clockStartSeconds_, engineNowMs);
}

// Opened links are observed through the engine; a test machine opens nothing.
void HeadlessPlatform::openURL(const std::string&) {}

AudioDevice& HeadlessPlatform::audio() { return *audio_; }

TextSize HeadlessPlatform::measureText(const std::string& fontFile, float fontSize, const std::string& text) {
  return fonts_->measure(fontFile, fontSize, text);
}

// The same libcurl client as the window, so tests talk real HTTPS (to a server on loopback).
std::unique_ptr<HttpClient> HeadlessPlatform::newHttpClient(HttpClient::Report report) {
  return newModuleHttpClient(std::move(report));
}

// Pictures are decoded as each frame needs them, on the event thread, so every run on the
// virtual clock shows the same pictures.
std::unique_ptr<VideoDecoder> HeadlessPlatform::newVideoDecoder() { return videos_.newDecoder(VideoDecoding::Inline); }

}  // namespace engine
