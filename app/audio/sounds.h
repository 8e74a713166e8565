#pragma once
// The sound catalogue: every clip loaded once at start-up and held under its name, and the one
// player of voices and effects, `playReservedChannel`, under the saved sound switch.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace flindle {

class AppState;

// Channels of the sound plan that more than one part plays on.
namespace channel {
inline constexpr int kMenuMusic = 1, kBass = 2, kTriangle = 3, kInstrument = 4, kDrums = 6;
inline constexpr int kBurst = 13, kHop = 14, kBoardDone = 15, kFlip = 20, kInstruction = 24;
}  // namespace channel

// A card's voice: what the card is called, its clip and, for countable items, the plural's clip.
struct CardClip {
  std::string name, clip, plural;
  bool countable = false;  // only countable items have a plural
};

class Sounds {
 public:
  explicit Sounds(AppState& app) : app_(app) {}
  void loadMenuSounds();
  // The cards' voices come from the card catalogue, which lives above the sounds.
  void loadGameSounds(const std::vector<CardClip>& cardClips);
  // Clips named by tables above the sounds (the games' voices), loaded once like the rest.
  void loadClips(const std::vector<std::string>& names);
  // A clip loaded before under its name (as `clip` takes it); an empty sound if none was.
  engine::SoundRef loadedClip(const std::string& name) const;

  // Plays a voice or effect (loops: 0 once, −1 forever) when sound effects are on; a new clip always
  // cuts off the channel's old one and plays at the clip's fixed volume.
  void playReservedChannel(const engine::SoundRef& clip, int channel, int loops = 0);
  float fixedVolume(const engine::SoundRef& clip) const;

  // Menu. The music is loaded and started by start-up, before the other clips.
  engine::SoundRef introMenuSound;
  engine::SoundRef whatWouldYouLikeSound, numbersOrPicturesSound, numbersButtonSound, picturesButtonSound;
  engine::SoundRef upToThreeSound, upToFiveSound, upToTenSound, showMeButtonSound, traditionalButtonSound;
  engine::SoundRef clickSound, shakeSound, correctGateSound, wrongGateSound;
  // Game.
  engine::SoundRef matchingDrumsSound, matchingBassSound, matchingTriangleSound, matchingInstrumentSound;
  engine::SoundRef victoryMusicSound;
  std::vector<engine::SoundRef> gameNumSounds;  // index: count − 1, "one" … "twenty"
  std::map<std::string, engine::SoundRef> cardSounds, cardPluralSounds;
  std::vector<engine::SoundRef> goodJobSounds, popSounds;
  engine::SoundRef youreDoingGreatSound, flipSound, cardHopSound, explodeSound, attentionSound, wiggleSound;
  engine::SoundRef shortClapSound, crowdAmazedSound, applauseSound, touchAsManySound, drumRollSound, drumFinishSound;

  // The number word of a count 1–20, or null.
  engine::SoundRef numberWord(int count) const;
  engine::SoundRef cardSound(const std::string& name) const;
  engine::SoundRef cardPluralSound(const std::string& name) const;

 private:
  // "Audio/" + name + ".mp3", each file loaded once even when several values name it.
  engine::SoundRef clip(const std::string& name, const char* extension = ".mp3");
  AppState& app_;
  std::map<std::string, engine::SoundRef> loaded_;
};

}  // namespace flindle
