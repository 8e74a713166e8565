#pragma once
// Draws a card's two sides: its back in a design 1–6, and its face (a digit, a picture or a group of
// items in one of the count's patterns, chosen anew at every drawing).
#include "app/game/board_state.h"
#include "engine/display/group.h"

namespace flindle {

class GameServices;

inline constexpr float kCardWidth = 69, kCardHeight = 86;

class CardFaces {
 public:
  explicit CardFaces(GameServices& app) : app_(app) {}
  engine::ImageRef drawBack(engine::Group& parent, int design);
  engine::GroupRef drawFace(engine::Group& parent, const CardRecord& card);

 private:
  void drawDigits(engine::Group& face, int count);
  void drawPicture(engine::Group& face, const std::string& name);
  void drawGroup(engine::Group& face, int count, int item);
  GameServices& app_;
};

}  // namespace flindle
