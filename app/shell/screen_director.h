#pragma once
// The one owner of which screen is up and of whether the buttons take input. Screens ask it to
// change screens and to open or close input; nothing else writes either.
#include <array>
#include <functional>
#include <string>

#include "app/shell/screen.h"
#include "app/shell/screen_contract.h"

namespace flindle {

class ScreenDirector {
 public:
  using Observer = std::function<void(Screen)>;

  Screen current() const { return current_; }
  // The screen that was up before the current one.
  Screen previous() const { return previous_; }
  bool isUp(Screen screen) const { return current_ == screen; }
  const char* currentName() const { return screenName(current_); }
  std::string previousName() const { return screenName(previous_); }

  // Makes `next` the screen up: the old screen leaves, the observer hears of it, the new one
  // enters. Showing the screen already up does nothing. Input is left as it is: the caller closes it
  // where the change starts an exit, and the entering screen opens it when it has arrived.
  void show(Screen next);

  // `screen`'s entrance has ended: input opens if it is still the screen up.
  void arrived(Screen screen);
  void openInput() { inputOpen_ = true; }
  void closeInput() { inputOpen_ = false; }
  bool inputOpen() const { return inputOpen_; }

  // A press, while input is open, for the screen up; true when it acted on it.
  bool press(const ButtonEvent& event);
  // Whether the screen up takes this key on every key path and edition.
  bool takesKey(const ButtonEvent& event);
  // The back action of the screen up.
  void back();
  // The cursor's stops on the screen up.
  std::vector<CursorTarget> cursorTargets();
  // The screen changed shape: every screen, in the order of the enum, relays itself out.
  void relayout(const ScreenGeometry& before);

  void add(Screen screen, ScreenContract& contract) { contracts_[index(screen)] = &contract; }
  void setObserver(Observer observer) { observer_ = std::move(observer); }

 private:
  static size_t index(Screen screen) { return static_cast<size_t>(screen); }
  Screen current_ = Screen::Title;
  Screen previous_ = Screen::Title;
  bool inputOpen_ = false;
  std::array<ScreenContract*, kScreenCount> contracts_{};
  Observer observer_;
};

}  // namespace flindle
