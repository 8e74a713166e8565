#include "app/audio/sounds.h"

namespace flindle {

void Sounds::loadMenuSounds() { (void)app_; }

void Sounds::loadGameSounds() { (void)app_; }

}  // namespace flindle
