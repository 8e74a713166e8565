#pragma once
// What the four selection screens share: their buttons, made where they are laid out and moved
// clear of the back button; their headings at the screen's top; their slide in; and, once a
// choose screen has arrived (after the remote's cursor has shown on it), its input opening. Each
// screen owns one, holding the layout of its own buttons.
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/shell/screen.h"
#include "app/shell/screen_geometry.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace flindle {

class MenuServices;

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

  explicit SelectionParts(MenuServices& app) : app_(app) {}

  // A 430 × 93 choose button of the dispatcher, centred across.
  engine::ImageRef makeButton(engine::Group& group, const ButtonSpec& spec);
  Buttons makeChooseButtons(engine::Group& group, std::initializer_list<ButtonSpec> specs);
  // Where the screen is cut short at the top the choices move down clear of the back button, and
  // shrink together if they must; from where they were laid out, so a turned screen fits them afresh.
  void keepClearOfBack(Buttons& buttons);
  void removeButtons(Buttons& buttons);
  // A heading at the screen's top edge.
  engine::ImageRef makeHeading(const char* image, float alpha);
  static void removeHeading(engine::ImageRef& heading);
  // The screen changed shape: a heading keeps to its top edge, mid-fade or at rest.
  void keepHeadingAtTop(const engine::ImageRef& heading, const ScreenGeometry& before);
  void slideIn(const engine::GroupRef& group);
  // The cursor waits where `onButton` will come to rest, its group still sliding.
  static void placeCursor(const engine::ImageRef& cursor, const engine::ImageRef& onButton);
  // Input opens once the entering choose screen has arrived, after the cursor has shown on TV.
  void activateChooseScreen(Screen screen, const char* cursorTarget, const engine::ImageRef& onButton);
  void fadeOutSmallCursor();
  void hideSmallCursor();
  void hideBigCursor();

 private:
  MenuServices& app_;
  // Where each button was laid out, before it was moved clear of the back button.
  std::vector<std::pair<const engine::DisplayObject*, float>> laidOutY_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
