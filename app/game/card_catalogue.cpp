#include "app/game/card_catalogue.h"

namespace flindle {

void CardCatalogue::loadCards() { (void)app_; }

}  // namespace flindle
