#pragma once
// Which SDL renderer a window starts with, decided before any is created: a GL renderer loads a
// GL stack (on a machine without a GPU, Mesa's llvmpipe: tens of threads and tens of MiB) that a
// software rasteriser behind it would make useless, so it is only tried where a GPU may answer.
#include <SDL.h>

#include <string>

namespace engine {

struct RendererChoice {
  enum class Kind {
    Named,        // the user's own choice, taken as it is
    Software,     // SDL's software renderer, straight away
    Accelerated,  // a hardware renderer, given up for the software one if it rasterises on the CPU
  };
  Kind kind = Kind::Software;
  std::string driver;  // for Named
};

// `requested`: the user's render driver ("" for none); `videoDriver`: SDL's current video driver;
// `gpuDevice`: whether the machine shows a GPU this process may open.
RendererChoice chooseRenderer(const std::string& requested, const char* videoDriver, bool gpuDevice);

// Whether the device folder (normally /dev) holds a GPU this process can open: a DRM node
// (dri/renderD*, dri/card*) or NVIDIA's own (nvidia0…). Every hardware GL on Linux draws through
// one; without one, GL can only be a software rasteriser.
bool hasGpuDevice(const std::string& deviceDirectory);

// A renderer that fills every pixel on the CPU behind a GL front (llvmpipe, softpipe, swrast), or
// SDL's own software one; the renderer's GL context is current right after its creation.
bool runsOnSoftwareRasteriser(SDL_Renderer* renderer);

}  // namespace engine
