/*
 * Menu sounds go out through the sound catalogue's reserved-channel player; the link click may
 * take the mixer's one-shot player instead, where the enableSounds switch is checked here first.
 */
#include "app/menus/menu_audio.h"

#include "app/audio/sounds.h"
#include "app/menus/menu_services.h"

namespace flindle {

void MenuAudio::play(const engine::SoundRef& clip, int channel) { app_.sounds().playReservedChannel(clip, channel); }

void MenuAudio::click(int channel) { play(app_.sounds().clickSound, channel); }

void MenuAudio::linkClick() {
  if (app_.version.can.linkClickOneShot) {
    if (!app_.savedData.isOn("enableSounds")) return;
    // The one-shot player stops itself when the clip ends.
    app_.engine().mixer().playOneShot(app_.sounds().clickSound);
    return;
  }
  click();
}

}  // namespace flindle
