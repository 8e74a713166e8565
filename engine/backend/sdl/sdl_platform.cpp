/*
 * Answers the engine's requests to the machine by passing them to SDL, the C clock or the
 * backend's font, audio, HTTP and video parts. The fonts and the audio device are created with the
 * platform and live as long as it does.
 */
#include "engine/backend/sdl/sdl_platform.h"

#include <SDL.h>

#include <ctime>

#include "engine/backend/sdl/font_library.h"
#include "engine/backend/sdl/http_module.h"
#include "engine/backend/sdl/mpg123_loop_stream.h"
#include "engine/backend/sdl/sdl_audio_device.h"

namespace engine {

SdlPlatform::SdlPlatform(DeviceInfo device, std::optional<std::int64_t> clockStartSeconds)
    : device_(std::move(device)),
      clockStartSeconds_(clockStartSeconds),
      fonts_(std::make_unique<FontLibrary>()),
      audio_(std::make_unique<SdlAudioDevice>(SdlAudioDevice::kHeldSamplesBytes, openMpg123LoopStream)) {}

// Defined here because the header only forward-declares FontLibrary and SdlAudioDevice, and
// unique_ptr needs the complete types to delete them.
SdlPlatform::~SdlPlatform() = default;

std::int64_t SdlPlatform::wallClockSeconds(double engineNowMs) const {
  // engineNowMs matters only with a fixed start; otherwise the system clock is read on each call.
  if (clockStartSeconds_) return wallClockFromStart(*clockStartSeconds_, engineNowMs);
  return static_cast<std::int64_t>(std::time(nullptr));
}

void SdlPlatform::openURL(const std::string& url) { SDL_OpenURL(url.c_str()); }

AudioDevice& SdlPlatform::audio() { return *audio_; }

TextSize SdlPlatform::measureText(const std::string& fontFile, float fontSize, const std::string& text) {
  return fonts_->measure(fontFile, fontSize, text);
}

std::string SdlPlatform::preferencePath() {
  // SDL allocates this string, so it is copied before being freed.
  char* path = SDL_GetPrefPath("Flindle", "Flindle");
  if (!path) return {};
  std::string result = path;
  SDL_free(path);
  return result;
}

std::string SdlPlatform::localeCountry() {
  std::string country = "US";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // The list ends at an entry with a null language. Entries without a two-letter country are
    // passed over, so "en" followed by "fr" with "CA" gives "CA".
    for (SDL_Locale* l = locales; l->language; ++l)
      if (l->country && SDL_strlen(l->country) == 2) {
        country = l->country;
        break;
      }
    SDL_free(locales);
  }
  return country;
}

std::unique_ptr<HttpClient> SdlPlatform::newHttpClient(HttpClient::Report report) {
  return newModuleHttpClient(std::move(report));
}

// A window decodes a few pictures ahead on a worker thread.
std::unique_ptr<VideoDecoder> SdlPlatform::newVideoDecoder() { return videos_.newDecoder(VideoDecoding::Threaded); }

}  // namespace engine
