// What a clip costs to start when its samples were let go (decoded again from its file on the
// event thread, before it plays) and when they are held, on SDL_mixer under the dummy driver.
// A card's voice must start within the mixer's next pass of 1024 samples at 32 kHz (32 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "engine/backend/sdl/sdl_audio_device.h"

namespace {

const std::string kAudio = std::string(FLINDLE_RESOURCE_DIR) + "/Audio/";

void playClip(benchmark::State& state, const char* file, std::size_t heldBytes) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::SdlAudioDevice device(heldBytes);
  if (!device.isOpen()) {
    state.SkipWithError("no audio device");
    return;
  }
  auto clip = device.load(file, kAudio + file);
  if (!clip) {
    state.SkipWithError("the clip does not load");
    return;
  }
  for (auto _ : state) {
    device.play(1, clip, 0);
    state.PauseTiming();
    device.stop(1);
    device.play(2, device.load("Audio/click.mp3", kAudio + "click.mp3"), 0);  // pushes the clip out when nothing is held
    device.stop(2);
    state.ResumeTiming();
  }
}

void BM_PlayCardVoiceLetGo(benchmark::State& state) { playClip(state, "apple.mp3", 0); }
void BM_PlayCardVoiceHeld(benchmark::State& state) { playClip(state, "apple.mp3", 64u << 20); }
void BM_PlayMusicLoopLetGo(benchmark::State& state) { playClip(state, "matchingDrums.mp3", 0); }

BENCHMARK(BM_PlayCardVoiceLetGo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayCardVoiceHeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayMusicLoopLetGo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
