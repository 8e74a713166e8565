#pragma once
// TrueType fonts by file and pixel size, shared by text measurement and drawing. A font file that
// cannot be opened falls back to the system font, and without any font texts measure as 0.6 × size
// per character so layout still works. Needs no video subsystem.
#include <SDL_ttf.h>

#include <map>
#include <string>

#include "engine/display/text.h"

namespace engine {

class FontLibrary {
 public:
  static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  explicit FontLibrary(std::string systemFont = kSystemFont);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Size in content units of `text` (lines split at '\n') at a font size given in content units:
  // the widest line by the number of lines times the line skip.
  TextSize measure(const std::string& fontFile, float fontSize, const std::string& text);
  // `measure` bound to this library, for Display and Platform; the library must outlive it.
  TextMeasure measureFunction();

  // The opened font for a file at a pixel size (the system font when the file is unusable), or
  // null when no font can be opened at all. Owned by the library.
  TTF_Font* font(const std::string& fontFile, int pixelSize);

 private:
  // The file actually used for a requested one: itself, the system font, or empty for none.
  const std::string& resolve(const std::string& fontFile);
  TTF_Font* open(const std::string& path, int pixelSize);

  std::string systemFont_;
  bool ready_ = false;
  std::map<std::string, std::string, std::less<>> resolved_;
  std::map<std::string, std::map<int, TTF_Font*>, std::less<>> fonts_;  // by file, then pixel size
};

}  // namespace engine
