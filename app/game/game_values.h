#pragma once
// The game's fixed times, motion values, voice channels, the balloon party's counters and its
// display groups, with their start-up values. The game owns one of each.
#include <array>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/text.h"

namespace flindle {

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

// Amplitudes and speeds of the floating cards, shadows and balloons.
struct AnimationValues {
  float floatRange = 5;
  float rotationRange = 0.06f;
  float rotationRate = 40;
  float shadowOffsetX = 3.1f;
  float shadowOffsetY = 4.75f;
  float balloonSpeedY = 0.3f;
  float balloonSpeedX = 0;
};

struct RgbColor {
  int r, g, b;
};

// The channels the game's voices rotate through, each the one used last.
struct VoiceChannels {
  int currentCardChannel = 9;
  int currentCountChannel = 4;
  int currentPopChannel = 30;
};

// The three lines the game writes on: the instruction before a game, the praise after a board.
struct TextLines {
  engine::TextRef topLine, middleLine, bottomLine;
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

// The game's display groups, made while loading in drawing order with the screens' groups: the
// balloons, the star bursts, and the board's cards, whose group each deal makes anew on top.
struct GameGroups {
  engine::GroupRef balloonGroup, explosions, cardGroup;
};

}  // namespace flindle
