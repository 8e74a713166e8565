/*
 * Loads clips through one cache and plays them on numbered channels. The two loading methods fill
 * the named fields, word lists and card maps, which the lookups then read, giving null for what is
 * not there. `playReservedChannel` checks the saved switch, frees the channel and takes its level
 * from `fixedVolume`, which compares references with the named fields, so the game sounds must be
 * loaded before their special volumes apply.
 */
#include "app/audio/sounds.h"

#include "app/audio/loop_start.h"
#include "app/shell/app_state.h"

namespace flindle {

// The key is the full path with its extension, so repeated names share one reference: "pop1"
// serves both `explodeSound` and the first entry of `popSounds`. Whatever `load` returns is kept,
// an empty reference included, and is not asked for again.
engine::SoundRef Sounds::clip(const std::string& name, const char* extension) {
  std::string resource = "Audio/" + name + extension;
  auto found = loaded_.find(resource);
  if (found != loaded_.end()) return found->second;
  engine::SoundRef sound = app_.engine().mixer().load(resource);
  loaded_[resource] = sound;
  return sound;
}

void Sounds::loadClips(const std::vector<std::string>& names) {
  for (const std::string& name : names) clip(name);
}

// Looks up the .mp3 path only and never loads, so a clip taken in with another extension, such as
// the drum roll's .wav, is not found here.
engine::SoundRef Sounds::loadedClip(const std::string& name) const {
  auto found = loaded_.find("Audio/" + name + ".mp3");
  return found != loaded_.end() ? found->second : engine::SoundRef{};
}

void Sounds::loadMenuSounds() {
  whatWouldYouLikeSound = clip("whatDoYouWantToPlay");
  numbersOrPicturesSound = clip("numbersOrPictures");
  numbersButtonSound = clip("numbers");
  picturesButtonSound = clip("pictures");
  upToThreeSound = clip("rangeButton1");
  upToFiveSound = clip("rangeButton2");
  upToTenSound = clip("rangeButton3");
  showMeButtonSound = clip("showMe");
  traditionalButtonSound = clip("flipIt3");
  clickSound = clip("click");
  shakeSound = clip("shake");
  correctGateSound = clip("xyloUp");
  wrongGateSound = clip("bwip");
}

void Sounds::loadGameSounds(const std::vector<CardClip>& cardClips) {
  matchingDrumsSound = clip("matchingDrums");
  matchingBassSound = clip("matchingBass");
  matchingTriangleSound = clip("matchingTriangle");
  matchingInstrumentSound = clip("matchingInstrument");
  victoryMusicSound = clip("victoryMusic");

  static const char* const kNumberWords[] = {
      "one",    "two",    "three",    "four",     "five",    "six",     "seven",     "eight",    "nine",     "ten",
      "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
  // The lists are emptied before they are refilled, so a second call does not double them; its
  // clips come from the cache.
  gameNumSounds.clear();
  for (const char* word : kNumberWords) gameNumSounds.push_back(clip(word));

  cardSounds.clear();
  cardPluralSounds.clear();
  for (const CardClip& card : cardClips) {
    cardSounds[card.name] = clip(card.clip);
    if (card.countable) cardPluralSounds[card.name] = clip(card.plural);
  }

  goodJobSounds.clear();
  for (const char* word : {"goodJob", "terrific", "excellent", "wow", "great"}) goodJobSounds.push_back(clip(word));
  youreDoingGreatSound = clip("youreDoingGreat");
  flipSound = clip("flip");
  cardHopSound = clip("corner");
  explodeSound = clip("pop1");
  attentionSound = clip("pop");
  wiggleSound = clip("wiggle");
  shortClapSound = clip("soundShortClap");
  crowdAmazedSound = clip("crowdAmazed");
  applauseSound = clip("applause");
  touchAsManySound = clip("popThoseBalloons1");
  drumRollSound = clip("drumroll", ".wav");
  drumFinishSound = clip("drumFinish");
  popSounds.clear();
  for (const char* pop : {"pop1", "pop2", "pop3"}) popSounds.push_back(clip(pop));
}

float Sounds::fixedVolume(const engine::SoundRef& sound) const {
  // Tested first because a field not loaded yet is empty too, and an empty sound would match
  // `wiggleSound` and get 0.25.
  if (!sound) return 1;
  if (sound == wiggleSound) return 0.25f;
  if (sound == applauseSound || sound == crowdAmazedSound) return 0.75f;
  if (sound == shortClapSound) return 0.5f;
  return 1;
}

void Sounds::playReservedChannel(const engine::SoundRef& sound, int channel, int loops) {
  if (!app_.savedData.isOn("enableSounds")) return;
  engine::Mixer& mixer = app_.engine().mixer();
  if (mixer.isPlaying(channel)) mixer.stop(channel);
  // Setting the volume also undoes an earlier fade or mute of the channel.
  if (loops != 0) {
    // Any `loops` value other than 0 ends up here and repeats forever, since the helper takes no
    // count.
    playLoopFadingIn(mixer, sound, channel, fixedVolume(sound));
    return;
  }
  mixer.setVolume(channel, fixedVolume(sound));
  mixer.play(sound, channel, loops);
}

engine::SoundRef Sounds::numberWord(int count) const {
  // The upper bound is the list's size, so 20 reads index 19, 21 gives null, and before loading
  // every count gives null.
  if (count < 1 || count > static_cast<int>(gameNumSounds.size())) return nullptr;
  return gameNumSounds[static_cast<size_t>(count - 1)];
}

engine::SoundRef Sounds::cardSound(const std::string& name) const {
  auto found = cardSounds.find(name);
  return found == cardSounds.end() ? nullptr : found->second;
}

engine::SoundRef Sounds::cardPluralSound(const std::string& name) const {
  auto found = cardPluralSounds.find(name);
  return found == cardPluralSounds.end() ? nullptr : found->second;
}

}  // namespace flindle
