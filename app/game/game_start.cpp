#include "app/game/game_start.h"

#include <algorithm>

#include "app/audio/loop_start.h"
#include "app/audio/sounds.h"
#include "app/game/game_modes.h"
#include "app/game/game_services.h"
#include "app/game/matching_game.h"
#include "app/shell/ease_to.h"

namespace flindle {

namespace {
using engine::Property;
}  // namespace

void GameStart::showInstruction() {
  engine::Engine& engine = app_.engine();
  TextLines& text = app_.game().textLines();
  const GameMode& game = *app_.game().options().game;
  const Instruction& words = game.instruction;
  engine::SoundRef voice = app_.sounds().loadedClip(game.instructionClip);
  engine.timers().after(
      game.startMessageTime, [this, voice] { app_.sounds().playReservedChannel(voice, channel::kInstruction); },
      lifetime_);

  const float height = engine.area().contentHeight;
  const char* texts[] = {words.topLine, words.middleLine, words.bottomLine};
  engine::TextRef* lines[] = {&text.topLine, &text.middleLine, &text.bottomLine};
  for (size_t i = 0; i < 3; ++i) {
    engine::TextRef& line = *lines[i];
    if (!line) continue;
    engine.tweens().cancelAll(line.get());
    line->setText(texts[i]);
    line->x = app_.geometry.halfW;
    line->y = height / kLineDivisors[i] + game.messageY;
    line->alpha = 0;
    line->isVisible = true;
    line->toFront();
  }
  easeTo(engine, text.topLine, {{Property::Alpha, 1}}, kLineFadeInMs);
  engine.timers().after(
      kSecondLinesAtMs, [this] { showLowerInstructionLines(); }, lifetime_);
}

void GameStart::showLowerInstructionLines() {
  engine::Engine& engine = app_.engine();
  easeTo(engine, app_.game().textLines().middleLine, {{Property::Alpha, 1}}, kLineFadeInMs);
  easeTo(engine, app_.game().textLines().bottomLine, {{Property::Alpha, 1}}, kLineFadeInMs);
  engine.mixer().stop(channel::kMenuMusic);
  engine.timers().after(
      app_.game().options().game->messageTime, [this] { startGame(); }, lifetime_);
}

void GameStart::startGame() {
  // The mode screen's own back step brings the earlier screen back without passing through here,
  // so only the game's path is left.
  if (!app_.director.isUp(Screen::Game)) return;
  engine::Engine& engine = app_.engine();
  for (const engine::TextRef& line :
       {app_.game().textLines().topLine, app_.game().textLines().middleLine, app_.game().textLines().bottomLine})
    easeTo(engine, line, {{Property::Alpha, 0}}, kLineFadeOutMs);
  engine.mixer().stop(channel::kDrums);
  engine.mixer().setVolume(channel::kDrums, 1);
  engine.timers().after(
      kFirstBoardAfterMs, [this] { startGameTimer(); }, lifetime_);
}

void GameStart::startMusicLoops() {
  if (!app_.savedData.isOn("enableMusic")) return;
  engine::Mixer& mixer = app_.engine().mixer();
  Sounds& sounds = app_.sounds();
  // The layers of one loop: they must stay on the same beat. The drums rise from silence; the
  // others wait silent for the boards that bring them in.
  for (int layer : {channel::kDrums, channel::kBass, channel::kTriangle, channel::kInstrument}) mixer.setVolume(layer, 0);
  mixer.playTogether({{sounds.matchingDrumsSound, channel::kDrums, -1},
                      {sounds.matchingBassSound, channel::kBass, -1},
                      {sounds.matchingTriangleSound, channel::kTriangle, -1},
                      {sounds.matchingInstrumentSound, channel::kInstrument, -1}});
  mixer.fadeTo(channel::kDrums, 1, kLoopFadeInMs);
}

void GameStart::startGameTimer() {
  engine::Engine& engine = app_.engine();
  // The music comes on the next timer tick, after the board has been dealt.
  engine.timers().after(
      kFirstBoardAfterMs - app_.game().timing().soundDelay, [this] { startMusicLoops(); }, lifetime_);
  app_.game().reward().reset();
  app_.game().board().startBoards();
}

void GameStart::closeGameScreen() {
  engine::Engine& engine = app_.engine();
  BoardState& board = app_.game().boardState();
  MatchingGame& game = app_.game();
  lifetime_.reset();  // an instruction step or music start still to come never comes
  game.reward().reset();
  engine.timers().cancel(board.showAgainTimer);
  engine.timers().cancel(board.automaticPeekTimer);
  board.floaters.clear();
  game.play().stopFloat();
  game.hints().stopCountTime();
  for (const engine::TextRef& line :
       {app_.game().textLines().topLine, app_.game().textLines().middleLine, app_.game().textLines().bottomLine}) {
    if (!line) continue;
    engine.tweens().cancelAll(line.get());
    line->alpha = 0;
  }
  // The board stops where it is: no turn, comparison, hop or hint goes on while it slides away.
  game.board().freeze();
  easeTo(engine, app_.game().groups().cardGroup, {{Property::X, kSlideOutX}}, kSlideOutMs);
  if (game.hideCursor) game.hideCursor();
  engine.timers().after(
      kLeaveGameMs,
      [this] {
        app_.director.closeInput();
        if (app_.game().selectEntrance) app_.game().selectEntrance();
        app_.director.show(Screen::Select);
        app_.game().board().clearBoard();
      },
      lifetime_);
}

}  // namespace flindle
