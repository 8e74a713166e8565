#pragma once
// The game's shared values with their start-up values, grouped by the subsystem that gives them
// meaning. AppState holds one of each; subsystems read each other's through it.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/gate_destination.h"
#include "app/shell/screen_geometry.h"
#include "engine/audio/mixer.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace flindle {

// Facts about the device decided once while loading.
struct DeviceFlags {
  bool isTvBox = false;  // a TV box driven by a remote
};

// Where the parental gate leads once answered, and the remote cursor's target. Which screen is up
// and whether input is open belong to the ScreenDirector.
struct ScreenState {
  GateDestination nextScene = GateDestination::None;
  std::string currentCursorSelect;  // the target the remote cursor rests on; empty on touch devices
};

// Fixed times of play, in milliseconds unless noted; each game's own are in its row of the games.
struct GameTiming {
  double soundDelay = 500;
  double timeToFlip = 50;
  double timeToShowAll = 1500;
  std::array<double, 10> showCardsDelayNum = {300, 300, 300, 400, 500, 600, 700, 800, 900, 1000};
  double showCardsDelayPic = 500;
  std::array<int, 17> timeBeforePeek = {500, 500, 500, 500, 500, 500, 500, 500, 500,
                                        500, 500, 500, 500, 500, 500, 500, 500};  // frames
  double victoryMusicTimer = 400;
};

// Amplitudes and speeds of the floating cards, the play arrow, shadows and balloons.
struct AnimationValues {
  float floatRange = 5;
  float rotationRange = 0.06f;
  float rotationRate = 40;
  float floatRangeArrow = 2.5f;
  float shadowOffsetX = 3.1f;
  float shadowOffsetY = 4.75f;
  float balloonSpeedY = 0.3f;
  float balloonSpeedX = 0;
};

struct RgbColor {
  int r, g, b;
};

// The balloon party's counters and colours.
struct RewardValues {
  int reward = 0;
  int totalBalloons = 10;
  int popBalloonCount = 1;
  float balloonWidth = 0, balloonHeight = 0;
  std::vector<RgbColor> colorsTable = {{227, 6, 19},   {54, 184, 234},  {134, 67, 143}, {255, 129, 0},
                                       {145, 204, 48}, {255, 167, 213}, {251, 224, 21}};
};

// Rotating channel counters of the sound plan.
struct ChannelCounters {
  int currentCardChannel = 9;
  int currentCountChannel = 4;
  int currentPopChannel = 30;
  int currentCursorChannel = 30;
};

// Display groups created while loading, bottom to top.
struct DisplayGroups {
  engine::GroupRef underlineGroup, selectButtons, chooseGameButtons, chooseRangeButtons, chooseModeButtons,
      parentsMenuGroup, balloonGroup, explosions, rateUpfrontGroup, promoUpfrontGroup, parentalGateGroup, cardGroup;
};

// The three instruction lines and the body font.
struct TextLines {
  std::string bodyFont;
  engine::TextRef topLine, middleLine, bottomLine;
};

}  // namespace flindle
