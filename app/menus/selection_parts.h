#pragma once
// What the four selection screens share: their buttons, made where they are laid out and moved
// clear of the back button; their headings at the screen's top; their groups' slides in and out
// and where the groups wait off screen; the back button's fades; a press that picks a choice; and,
// once a screen has arrived (after the remote's cursor has shown on it), its input opening. Each
// screen owns one, holding the layout of its own buttons.
#include <functional>
#include <utility>
#include <vector>

#include "app/shell/button_event.h"
#include "app/shell/screen.h"
#include "app/shell/screen_geometry.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class MenuServices;
struct ChoiceRow;

class SelectionParts {
 public:
  // Forward moves come in from the right, back moves from the left.
  static constexpr float kParkedX = 800;
  static constexpr float kGoneX = 900;
  static constexpr double kSlideMs = 700, kPanelMs = 900, kCursorOutMs = 400;
  // The choose screens' headings are set like the select screen's question, as large as the strip
  // above the first choice allows.
  static constexpr float kHeadingWidth = 300, kHeadingHeight = 44;
  static inline const engine::Color kHeadingTint = engine::Color::rgb255(255, 50, 0);

  using Buttons = std::vector<engine::ImageRef>;
  struct ButtonSpec {
    const char* image;
    const char* name;
    float dy;  // from the content's vertical centre
  };
  // The side a group leaves to or waits on.
  enum class Side { Left, Right };
  // Whether a choose screen's entrance fades the back button in (touch devices only).
  enum class BackButton { FadeIn, AsItIs };
  enum class CursorSize { Small, Big };

  explicit SelectionParts(MenuServices& app) : app_(app) {}

  // The choose buttons of the dispatcher, 430 × 93 and centred across, in place of `buttons`, kept
  // clear of the back button.
  void makeChooseButtons(Buttons& buttons, engine::Group& group, const std::vector<ButtonSpec>& specs);
  // Where the screen is cut short at the top the choices move down clear of the back button, and
  // shrink together if they must; from where they were laid out, so a turned screen fits them afresh.
  void keepClearOfBack(Buttons& buttons);
  void removeButtons(Buttons& buttons);

  // A new heading at the screen's top edge in place of `heading`, shown at once or fading in.
  void showHeading(engine::ImageRef& heading, const char* image, bool fadeIn);
  static void removeHeading(engine::ImageRef& heading);
  // Fades the heading out and removes it; `heading` is empty at once, so the next can be made.
  void fadeOutHeading(engine::ImageRef& heading);
  // The screen changed shape: a heading keeps to its top edge, mid-fade or at rest.
  void keepHeadingAtTop(const engine::ImageRef& heading, const ScreenGeometry& before);

  // A screen's group as built at start-up: hidden, in front, waiting on `side`.
  static void waitOffScreen(engine::Group& group, Side side);
  // The group waits on `side` for the screen's next entrance.
  static void park(engine::Group& group, Side side);
  void slideIn(const engine::GroupRef& group);
  // The group slides out to `side` and fades; `gone` runs once it is out.
  void slideOut(const engine::GroupRef& group, Side side, std::function<void()> gone = {});
  // A choose screen's entrance, once its heading and buttons are made: the group slides in and
  // input stays closed until the screen has arrived, on a remote-driven device with the big cursor
  // on `onButton`; from now on `screen` is the screen up.
  void enterChooseScreen(Screen screen, const engine::GroupRef& group, const char* cursorTarget,
                         const engine::ImageRef& onButton, BackButton back);
  void fadeOutBackButton();

  // A press that picks one of `screen`'s choices: `choose` carries it out, then the choice's voice
  // and the click play. False for any other press.
  bool takeChoice(const ButtonEvent& event, Screen screen, const std::function<void(const ChoiceRow&)>& choose);

  // The cursor waits where `onButton` will come to rest, its group still sliding.
  static void placeCursor(const engine::ImageRef& cursor, const engine::ImageRef& onButton);
  // On a remote-driven device: the cursor waits on `onButton` with the remote's target there, fades
  // in and then pulses; `screen` arrives once it shows.
  void arriveUnderCursor(Screen screen, const char* cursorTarget, const engine::ImageRef& onButton, CursorSize cursor);
  // Leaving the choose screens for the select screen or the game: the big cursor fades out and the
  // remote's route over them ends.
  void leaveChooseScreens();
  void fadeOutSmallCursor();
  void hideSmallCursor();
  void hideBigCursor();

 private:
  engine::ImageRef makeButton(engine::Group& group, const ButtonSpec& spec);
  // A heading at the screen's top edge.
  engine::ImageRef makeHeading(const char* image, float alpha);

  MenuServices& app_;
  // Where each button was laid out, before it was moved clear of the back button.
  std::vector<std::pair<const engine::DisplayObject*, float>> laidOutY_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
