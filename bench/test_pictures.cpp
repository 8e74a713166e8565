/*
 * Draws small card-like pictures in memory with SDL and saves them as PNG files, with colours
 * worked out from the picture's index so that runs repeat exactly.
 */
#include "bench/test_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace flindle::bench {
namespace {

constexpr int kPictureSize = 128;

// A card-like picture: coloured fill with a lighter inset square, and transparent corners so
// blending is exercised.
bool writePicture(const std::string& path, int index) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPictureSize, kPictureSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  // The product is taken before the remainder: index 5 gives 60 + 235 % 190 = 105. Red stays
  // within 60 to 249, so it fits a byte.
  const auto r = static_cast<std::uint8_t>(60 + 47 * index % 190);
  const auto g = static_cast<std::uint8_t>(40 + 83 * index % 200);
  const auto b = static_cast<std::uint8_t>(90 + 29 * index % 160);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  SDL_Rect body{8, 8, kPictureSize - 16, kPictureSize - 16};
  SDL_FillRect(surface, &body, SDL_MapRGBA(surface->format, r, g, b, 255));
  SDL_Rect inset{32, 32, kPictureSize - 64, kPictureSize - 64};
  // SDL_FillRect stores pixels without blending, so the inset itself ends up with alpha 200.
  SDL_FillRect(surface, &inset, SDL_MapRGBA(surface->format, 255 - r / 2, 255 - g / 2, 255 - b / 2, 200));
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

std::vector<std::string> writeTestPictures(const std::string& resourceDirectory, int count) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(fs::path(resourceDirectory) / "Images" / "Bench", error);
  if (error) return {};
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name = "Images/Bench/picture" + std::to_string(i) + ".png";
    // One failure gives up the whole list, though pictures already written stay on disk.
    if (!writePicture((fs::path(resourceDirectory) / name).string(), i)) return {};
    names.push_back(name);
  }
  return names;
}

}  // namespace flindle::bench
