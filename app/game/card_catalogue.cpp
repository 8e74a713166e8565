/*
 * Keeps the fixed tables apart from the lists a deal shuffles: `loadCards` refills the shuffled
 * lists, while name lookups and the voice list read the tables directly.
 */
#include "app/game/card_catalogue.h"

#include <numeric>

namespace flindle {

std::vector<CardClip> cardClips() {
  std::vector<CardClip> clips;
  for (const ColourGroup& group : colourGroupTable())
    for (const PictureRecord& picture : group) clips.push_back({picture.name, picture.clip, "", false});
  for (const CountableItem& item : countableItemTable()) clips.push_back({item.name, item.singular, item.plural, true});
  return clips;
}

namespace {
std::vector<int> oneTo(int n) {
  std::vector<int> list(static_cast<size_t>(n));
  std::iota(list.begin(), list.end(), 1);
  return list;
}
}  // namespace

void CardCatalogue::loadCards() {
  (void)app_;
  numberOptionCardsThree = oneTo(3);
  numberOptionCardsFive = oneTo(5);
  numberOptionCardsTen = oneTo(10);
  pictureCards = colourGroupTable();
}

// Any range other than 3 or 5 gets the list of ten; the reference is to the catalogue's own list,
// so reordering it lasts until the next `loadCards`.
std::vector<int>& CardCatalogue::numberList(int range) {
  if (range == 3) return numberOptionCardsThree;
  if (range == 5) return numberOptionCardsFive;
  return numberOptionCardsTen;
}

// The result points into the static table, not into `pictureCards`, so shuffling or reloading
// never invalidates it.
const PictureRecord* CardCatalogue::findPicture(const std::string& name) const {
  for (const ColourGroup& group : colourGroupTable())
    for (const PictureRecord& picture : group)
      if (picture.name == name) return &picture;
  return nullptr;
}

}  // namespace flindle
