#include "app/menus/menu_audio.h"

#include "app/shell/app.h"

namespace flindle {

void MenuAudio::preload() {
  for (const char* name : {"click", "whatDoYouWantToPlay", "numbersOrPictures", "numbers", "pictures",
                           "numbersAndGroups", "groups", "colors", "rangeButton1", "rangeButton2", "rangeButton3",
                           "showMe", "flipIt3"})
    clip(std::string("Audio/") + name + ".mp3");
}

const engine::SoundRef& MenuAudio::clip(const std::string& name) {
  engine::SoundRef& sound = clips_[name];
  if (!sound) sound = app_.engine().mixer().load(name);
  return sound;
}

void MenuAudio::play(const std::string& name, int channel) {
  if (!app_.savedData.isOn("enableSounds")) return;
  engine::Mixer& mixer = app_.engine().mixer();
  const engine::SoundRef& sound = clip(name);
  if (mixer.isPlaying(channel)) mixer.stop(channel);
  mixer.setVolume(channel, 1);
  mixer.play(sound, channel, 0);
}

void MenuAudio::linkClick() {
  const std::string& store = app_.version.appStore;
  if (store == "Google Play" || store == "Samsung" || store == "Amazon") {
    if (!app_.savedData.isOn("enableSounds")) return;
    // The one-shot player stops itself when the clip ends.
    app_.engine().mixer().playOneShot(clip(kClick));
    return;
  }
  click();
}

}  // namespace flindle
