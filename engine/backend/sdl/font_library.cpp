/*
 * Opens fonts through SDL_ttf and measures text with them. resolve settles once which file stands
 * for the one asked for, and open keeps one font per file and pixel size. measure adds up lines
 * and falls back to estimates when there is no font.
 */
#include "engine/backend/sdl/font_library.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kProbeSize = 16;
constexpr int kMaxPixelSize = 512;
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackLineSkip = 1.2f;

// Rounds to the nearest whole pixel within range: 13.4 gives 13, 0.3 gives 1 and 900 gives 512.
int pixelSizeFor(float fontSize) { return std::clamp(static_cast<int>(std::lround(fontSize)), 1, kMaxPixelSize); }

// Counts code points by passing over UTF-8 continuation bytes, so a two-byte letter counts once.
size_t utf8Length(const std::string& text, size_t begin, size_t end) {
  size_t count = 0;
  for (size_t i = begin; i < end; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

FontLibrary::FontLibrary(std::string systemFont) : systemFont_(std::move(systemFont)) {
  // SDL_ttf counts its initialisations, so several libraries can live side by side.
  ready_ = TTF_Init() == 0;
}

// Fonts must be closed while SDL_ttf is still initialised, hence before TTF_Quit. Null entries are
// failed opens that open remembered.
FontLibrary::~FontLibrary() {
  for (auto& [file, sizes] : fonts_)
    for (auto& [size, font] : sizes)
      if (font) TTF_CloseFont(font);
  fonts_.clear();
  if (ready_) TTF_Quit();
}

TTF_Font* FontLibrary::open(const std::string& path, int pixelSize) {
  auto& sizes = fonts_[path];
  auto it = sizes.find(pixelSize);
  if (it != sizes.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  sizes.emplace(pixelSize, font);
  return font;
}

// The choice, even an empty one, holds for the library's lifetime. The returned reference stays
// valid as more files are added, since map entries do not move.
const std::string& FontLibrary::resolve(const std::string& fontFile) {
  auto it = resolved_.find(fontFile);
  if (it != resolved_.end()) return it->second;
  std::string chosen;
  if (ready_) {
    if (!fontFile.empty() && open(fontFile, kProbeSize))
      chosen = fontFile;
    else if (!systemFont_.empty() && open(systemFont_, kProbeSize))
      chosen = systemFont_;
  }
  return resolved_.emplace(fontFile, std::move(chosen)).first->second;
}

TTF_Font* FontLibrary::font(const std::string& fontFile, int pixelSize) {
  const std::string& path = resolve(fontFile);
  if (path.empty()) return nullptr;
  return open(path, std::clamp(pixelSize, 1, kMaxPixelSize));
}

TextSize FontLibrary::measure(const std::string& fontFile, float fontSize, const std::string& text) {
  if (fontSize <= 0) return {};
  int pixelSize = pixelSizeFor(fontSize);
  TTF_Font* ttf = font(fontFile, pixelSize);
  // Measured at a whole pixel size, then scaled to the exact size asked for.
  float toContent = fontSize / static_cast<float>(pixelSize);
  // A size of 1024 is measured at 512 pixels and doubled, line skip included.
  float lineSkip = ttf ? static_cast<float>(TTF_FontLineSkip(ttf)) * toContent : fontSize * kFallbackLineSkip;

  float widest = 0;
  int lines = 0;
  std::string line;
  size_t begin = 0;
  // Runs at least once, so empty text is one line high, and a trailing newline adds a line: "a\n"
  // counts two.
  while (true) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    ++lines;
    float width = 0;
    if (end > begin) {
      int w = 0, h = 0;
      if (ttf) {
        line.assign(text, begin, end - begin);
        if (TTF_SizeUTF8(ttf, line.c_str(), &w, &h) == 0) width = static_cast<float>(w) * toContent;
      } else {
        // Three characters at size 10 come to 18.
        width = static_cast<float>(utf8Length(text, begin, end)) * kFallbackAdvance * fontSize;
      }
    }
    widest = std::max(widest, width);
    if (end == text.size()) break;
    begin = end + 1;
  }
  return {widest, static_cast<float>(lines) * lineSkip};
}

TextMeasure FontLibrary::measureFunction() {
  return [this](const std::string& fontFile, float fontSize, const std::string& text) {
    return measure(fontFile, fontSize, text);
  };
}

}  // namespace engine
