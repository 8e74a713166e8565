// The body font and the promotion trailer are single files the game cannot do without on their
// screens: the font must open and draw the game's words, the trailer must be a small H.264 MP4.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::filesystem::path kResources = FLINDLE_RESOURCE_DIR;

TEST(BodyFont, OpensAndDrawsTheGamesWords) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont((kResources / "Fonts" / "FullDeceSans.ttf").c_str(), 36);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  for (const char* text : {"Match the number cards!", "PARENTS ONLY", "Sure, I'll rate", "0123456789"}) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{86, 61, 45, 255});
    ASSERT_NE(surface, nullptr) << text << ": " << TTF_GetError();
    EXPECT_GT(surface->w, surface->h) << text;
    SDL_FreeSurface(surface);
  }
  // Every letter and digit the texts use has a glyph of its own (no boxes for missing characters).
  for (char c = ' '; c <= '~'; ++c) EXPECT_TRUE(TTF_GlyphIsProvided(font, static_cast<Uint16>(c))) << c;
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST(Trailer, IsASmallH264Mp4) {
  const auto path = kResources / "vid.mp4";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << path;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_GT(bytes.size(), 20u * 1024) << "too small to hold a few seconds of video";
  EXPECT_LT(bytes.size(), 1024u * 1024) << "a promotion trailer should stay a few hundred kilobytes";
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(4, 4), "ftyp");
  EXPECT_NE(bytes.find("avc1"), std::string::npos) << "not H.264";
  // The index comes first so a player can start before reading the whole file.
  EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

}  // namespace
