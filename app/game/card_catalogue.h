#pragma once
// The card catalogue: the number lists, the 33 countable items, the group patterns, the count scales
// and the ten colour groups of pictures. The fixed content lives in one table (catalogue_table.cpp);
// `loadCards` copies the lists that the deal shuffles in place.
#include <array>
#include <string>
#include <vector>

#include "app/audio/sounds.h"

namespace flindle {

class GameServices;

struct CountableItem {
  std::string name;  // image "Images/" + name + ".png"
  float w, h, s;
  bool canFlip;
  std::string singular, plural;  // clip names
};

// One copy's place on a group card, from the card's centre.
struct Placement {
  float x, y, rotation;
  int mirror;  // 1 = mirrored when the item allows it
};
using Pattern = std::vector<Placement>;

struct PictureRecord {
  std::string name;
  float w, h, s;
  std::string clip;
};
using ColourGroup = std::vector<PictureRecord>;

// The fixed tables, read by everything that needs them.
const std::vector<CountableItem>& countableItemTable();
const std::array<float, 10>& countScaleTable();
const std::array<std::vector<Pattern>, 10>& groupPatternTable();  // index: count − 1
const std::vector<ColourGroup>& colourGroupTable();
// Every card's voice, pictures first, then the countable items with their plurals.
std::vector<CardClip> cardClips();

class CardCatalogue {
 public:
  explicit CardCatalogue(GameServices& app) : app_(app) {}
  void loadCards();

  std::vector<int> numberOptionCardsThree, numberOptionCardsFive, numberOptionCardsTen;
  std::vector<ColourGroup> pictureCards;  // shuffled in place by the deal

  // The number list of a range (3, 5 or 10).
  std::vector<int>& numberList(int range);
  // Item by its position 1–33.
  const CountableItem& item(int position) const { return countableItemTable().at(static_cast<size_t>(position - 1)); }
  size_t itemCount() const { return countableItemTable().size(); }
  float countScale(int count) const { return countScaleTable().at(static_cast<size_t>(count - 1)); }
  const std::vector<Pattern>& patterns(int count) const {
    return groupPatternTable().at(static_cast<size_t>(count - 1));
  }
  // A picture by its name across all groups, or null.
  const PictureRecord* findPicture(const std::string& name) const;

 private:
  GameServices& app_;
};

}  // namespace flindle
