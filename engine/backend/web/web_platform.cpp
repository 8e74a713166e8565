/*
 * Joins the engine's platform interface to SDL, the page's functions and the browser's fetch.
 * Fonts and audio are owned here, while HTTP clients and video decoders are handed to the caller.
 * poll() has to run regularly, since both the start of sound and the network reports depend on it.
 */
#include "engine/backend/web/web_platform.h"

#include <emscripten/emscripten.h>

#include <ctime>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/web/browser_video_decoder.h"
#include "engine/backend/web/fetch_http_client.h"
#include "engine/backend/web/gesture_audio_device.h"
#include "engine/backend/web/js_glue.h"

namespace engine {

WebPlatform::WebPlatform(DeviceInfo device, const std::string& fallbackFont)
    : device_(std::move(device)),
      fonts_(std::make_unique<FontLibrary>(fallbackFont)),
      audio_(std::make_unique<GestureAudioDevice>(std::make_unique<SdlAudioDevice>())) {}

// Defined here because the header only declares the font and audio classes, and their unique_ptrs
// need the full types to delete them.
WebPlatform::~WebPlatform() = default;

std::int64_t WebPlatform::wallClockSeconds(double) const { return static_cast<std::int64_t>(std::time(nullptr)); }

void WebPlatform::openURL(const std::string& url) { flindle_web_open_url(url.c_str()); }

AudioDevice& WebPlatform::audio() { return *audio_; }

TextSize WebPlatform::measureText(const std::string& fontFile, float fontSize, const std::string& text) {
  return fonts_->measure(fontFile, fontSize, text);
}

std::unique_ptr<HttpClient> WebPlatform::newHttpClient(HttpClient::Report report) {
  auto client = std::make_unique<FetchHttpClient>(std::move(report));
  // Only the worker of the newest client is kept for pumping.
  fetches_ = client->worker();
  return client;
}

std::unique_ptr<VideoDecoder> WebPlatform::newVideoDecoder() { return std::make_unique<BrowserVideoDecoder>(); }

void WebPlatform::poll() {
  // page.js sets Module.audioStarted in the gesture's own handler, before SDL sees the event.
  if (!audio_->started() && EM_ASM_INT({ return Module.audioStarted ? 1 : 0; })) audio_->start();
  // The locked pointer keeps the worker alive through the pump, even if a report destroys its
  // client.
  if (auto fetches = fetches_.lock()) fetches->pump();
}

}  // namespace engine
