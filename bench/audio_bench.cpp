// What a clip costs to start when its samples were let go (decoded again from its file on the
// event thread, before it plays) and when they are held, on SDL_mixer under the dummy driver.
// A card's voice must start within the mixer's next pass of 1024 samples at 32 kHz (32 ms).
// Music loops are streamed instead: what a pass of one costs the audio thread, and what starting
// a board's four layers costs the event thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/mpg123_loop_stream.h"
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

// One mixer pass (1024 samples, 32 ms of sound) of a streamed layer, read on and on through its
// loop seams; the share of one core the four layers of a board take is reported beside it.
void BM_StreamedLayerPass(benchmark::State& state) {
  auto stream = engine::openMpg123LoopStream(kAudio + "matchingDrums.mp3", 32000, 1, 0);
  if (!stream) {
    state.SkipWithError("the loop does not open as a stream");
    return;
  }
  std::vector<unsigned char> pass(2048);
  for (auto _ : state) {
    stream->read(pass.data(), static_cast<int>(pass.size()));
    benchmark::DoNotOptimize(pass.data());
  }
  state.counters["four_layers_percent_of_a_core"] =
      benchmark::Counter(0.032 / (4 * 100.0), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A board's four layers started together (each opened as a stream), then stopped.
void BM_StartFourStreamedLayers(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::SdlAudioDevice device(0, engine::openMpg123LoopStream);
  if (!device.isOpen()) {
    state.SkipWithError("no audio device");
    return;
  }
  std::vector<engine::ChannelStart> starts;
  int channel = 2;
  for (const char* file : {"matchingDrums.mp3", "matchingBass.mp3", "matchingTriangle.mp3", "matchingInstrument.mp3"})
    starts.push_back({channel++, device.load(file, kAudio + file), -1});
  for (auto _ : state) {
    device.playTogether(starts);
    state.PauseTiming();
    if (device.streamedChannels() != 4) state.SkipWithError("the layers were not streamed");
    for (const engine::ChannelStart& start : starts) device.stop(start.channel);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_StreamedLayerPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartFourStreamedLayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayCardVoiceLetGo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayCardVoiceHeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayMusicLoopLetGo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
