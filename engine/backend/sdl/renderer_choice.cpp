/*
 * Picks the kind of SDL renderer before one exists, and afterwards recognises one that draws on
 * the CPU. The functions share no state: the result of hasGpuDevice is what chooseRenderer takes
 * as gpuDevice, while runsOnSoftwareRasteriser needs a renderer already created.
 */
#include "engine/backend/sdl/renderer_choice.h"

#include <unistd.h>

#include <filesystem>

namespace engine {

RendererChoice chooseRenderer(const std::string& requested, const char* videoDriver, bool gpuDevice) {
  if (requested == "software") return {RendererChoice::Kind::Software, {}};
  // A named driver wins even on a headless display or without a GPU; the checks below only settle
  // an empty request.
  if (!requested.empty()) return {RendererChoice::Kind::Named, requested};
  // Without a display (the offscreen and dummy drivers) there is no GPU to ask for.
  const bool headlessDisplay =
      videoDriver && (SDL_strcmp(videoDriver, "offscreen") == 0 || SDL_strcmp(videoDriver, "dummy") == 0);
  // A null videoDriver does not count as headless, so gpuDevice alone decides then.
  if (headlessDisplay || !gpuDevice) return {RendererChoice::Kind::Software, {}};
  return {RendererChoice::Kind::Accelerated, {}};
}

bool hasGpuDevice(const std::string& deviceDirectory) {
  namespace fs = std::filesystem;
  auto opens = [](const fs::path& node) { return ::access(node.c_str(), R_OK | W_OK) == 0; };
  auto anyIn = [&](const fs::path& folder, const std::string& prefix, bool numbered) {
    std::error_code error;
    // A missing or unreadable folder sets error instead of throwing, so it counts as holding no
    // device.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) continue;
      // Only digits may follow the prefix: card0 and nvidia0 pass, card0-HDMI-A-1 and nvidiactl do
      // not.
      if (numbered && name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
      if (opens(it->path())) return true;
    }
    return false;
  };
  const fs::path root = deviceDirectory;
  return anyIn(root / "dri", "renderD", true) || anyIn(root / "dri", "card", true) || anyIn(root, "nvidia", true);
}

bool runsOnSoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  // Looked up through SDL, so this code needs no GL library at link time; glGetString answers for
  // the current context.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return SDL_strstr(text, "llvmpipe") || SDL_strstr(text, "softpipe") || SDL_strstr(text, "swrast") ||
         SDL_strstr(text, "Software Rasterizer");
}

}  // namespace engine
