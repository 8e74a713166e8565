// The game on a machine with nothing behind it: no window, sound, fonts, network or video. Linking
// it against the game library alone shows that the engine and the game need no backend; running it
// shows that a platform giving the engine nothing still starts the game and runs its frames.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/root/app.h"
#include "engine/core/platform.h"

namespace {

class SilentAudio : public engine::AudioDevice {
 public:
  std::shared_ptr<engine::AudioClip> load(const std::string&, const std::string&) override { return nullptr; }
  int play(int, const std::shared_ptr<engine::AudioClip>&, int) override { return -1; }
  void stop(int) override {}
  bool isPlaying(int) override { return false; }
  void setVolume(int, float) override {}
};

class BarePlatform : public engine::Platform {
 public:
  const engine::DeviceInfo& device() const override { return device_; }
  std::int64_t wallClockSeconds(double engineNowMs) const override {
    return 1700000000 + static_cast<std::int64_t>(engineNowMs / 1000);
  }
  void openURL(const std::string&) override {}
  engine::AudioDevice& audio() override { return audio_; }
  engine::TextSize measureText(const std::string&, float fontSize, const std::string& text) override {
    return {fontSize * 0.5f * static_cast<float>(text.size()), fontSize};
  }
  std::unique_ptr<engine::HttpClient> newHttpClient(engine::HttpClient::Report) override { return nullptr; }
  std::unique_ptr<engine::VideoDecoder> newVideoDecoder() override { return nullptr; }

 private:
  engine::DeviceInfo device_;
  SilentAudio audio_;
};

}  // namespace

int main() {
  std::string documents = (std::filesystem::temp_directory_path() / "flindle-bare-XXXXXX").string();
  if (!::mkdtemp(documents.data())) return 2;
  int status = 0;
  {
    BarePlatform platform;
    flindle::AppOptions options;
    options.engine.documentsDirectory = documents;
    options.engine.network.server = "https://offline.invalid";  // no client: requests fail at once
    flindle::App app(platform, options);
    app.start();
    for (int frame = 0; frame < 600; ++frame) app.step();
    if (app.engine().frameCount() != 600) status = 1;
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(app.engine().frameCount()));
  }
  std::error_code error;
  std::filesystem::remove_all(documents, error);
  return status;
}
