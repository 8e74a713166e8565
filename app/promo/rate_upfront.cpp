/*
 * Builds the rating offer once, invisible, and fades it in and out while the director changes
 * between the title and Screen::RateMenu. createGroup has to run before initRateUpfront, which
 * fills that group and uses it unchecked. Opening does not report an arrival, whereas closing
 * reports the title's from a short timer. The message is broken into lines by wrapLines before it
 * becomes a text object.
 */
#include "app/promo/rate_upfront.h"

#include <sstream>

#include "app/menus/button_dispatcher.h"
#include "app/menus/title_screen.h"
#include "app/promo/close_button.h"
#include "app/promo/promo_services.h"
#include "app/shell/ease_to.h"

namespace flindle {

// Adds words to a line while its measured width stays within maxWidth. Counting 1 per character
// with a limit of 9, "rate this app" gives "rate this" (exactly 9 still fits) and "app". Runs of
// spaces shrink to one.
std::string wrapLines(const std::string& text, float maxWidth,
                      const std::function<float(const std::string&)>& measure) {
  std::string out;
  std::istringstream paragraphs(text);
  std::string paragraph;
  bool firstParagraph = true;
  while (std::getline(paragraphs, paragraph)) {
    // The break goes before each later paragraph, so a blank line inside the text is kept while a
    // single line break at its very end is dropped.
    if (!firstParagraph) out += '\n';
    firstParagraph = false;
    std::istringstream words(paragraph);
    std::string word, line;
    while (words >> word) {
      std::string longer = line.empty() ? word : line + " " + word;
      // Without the test for an empty line, a word wider than the box would leave a blank line
      // above it; so it stands alone, unsplit.
      if (!line.empty() && measure(longer) > maxWidth) {
        out += line + '\n';
        line = word;
      } else {
        line = longer;
      }
    }
    out += line;
  }
  return out;
}

void RateUpfrontScreen::createGroup() { group_ = app_.engine().display().newGroup(); }

void RateUpfrontScreen::initRateUpfront() {
  if (built_) return;
  built_ = true;
  engine::Engine& engine = app_.engine();
  engine::Display& display = engine.display();
  const engine::GroupRef& group = group_;
  const float cx = app_.geometry.halfW, cy = app_.geometry.halfH;
  auto image = [&](const char* file, float w, float h, float x, float y) {
    engine::ImageRef picture = display.newImage(group.get(), std::string("Images/UI/") + file, w, h);
    picture->x = x;
    picture->y = y;
    return picture;
  };

  rateBG = image("upfrontBackdrop.png", 900, 384, cx, cy);
  rateBG->name = "rateExit";
  // Our own window in the theme's colours; the words on its cream pane are in the body brown.
  rateButton = image("rateUpfrontWindow.png", 344, 312, cx, cy);
  rateButton->name = "rateApp";
  rateButton->id = kWindowId;
  rateButtonTwo = image("upfrontButton.png", 304, 84, cx, cy + 92);
  // Deep enough that the white label reads on it.
  rateButtonTwo->tint = engine::Color::rgb255(0, 105, 190);
  if (!app_.isRemoteDriven()) closeButton = makeCloseButton(display, *group, cx + 158, cy - 138);

  const std::string& font = app_.bodyFont.empty() ? std::string("Full Dece Sans") : app_.bodyFont;
  const std::string fontFile = display.fontFile(font);
  // Measures at 13, the size rateTopText is made with; change both together or the breaks no
  // longer match the box.
  auto width = [&](const std::string& line) { return engine.platform().measureText(fontFile, 13, line).width; };
  rateTopText = display.newText(group.get(), wrapLines(kMessage, kMessageBoxWidth, width), 0, cy - 40, font, 13);
  rateTopText->align = engine::TextAlign::Left;
  rateTopText->anchorX = 0;  // the left edge of a 290-wide box centred 6 right of the centre
  rateTopText->x = cx + 6 - kMessageBoxWidth / 2;
  rateTopText->tint = engine::Color::rgb255(86, 61, 45);
  rateBottomText = display.newText(group.get(), kButtonLabel, cx, cy + 92, font, 30);
  rateBottomText->tint = engine::Color::rgb255(255, 255, 255);

  // The blue button and its label are not attached: the window behind them takes the touch.
  for (engine::ImageRef* touchable : {&rateBG, &rateButton}) app_.buttonDispatcher().attach(**touchable);
  if (closeButton) app_.buttonDispatcher().attach(*closeButton);
  group->alpha = 0;
  group->toFront();
}

void RateUpfrontScreen::openRateUpfront() {
  keys_.rest();
  app_.director.show(Screen::RateMenu);
  // Input opens when the title's for-parents button has arrived.
  easeTo(app_.engine(), group_, {{engine::Property::Alpha, 1}}, kFadeInMs);
}

void RateUpfrontScreen::closeRateUpfront() {
  keys_.hideRing();
  engine::Engine& engine = app_.engine();
  app_.director.show(Screen::Title);
  engine.timers().after(
      kActivateMs, [this] { app_.director.arrived(Screen::Title); }, lifetime_);
  app_.titleScreen().showPlainTitle();
  // Closed before it has faded in (input opens with the title): the fade-in ends here.
  engine.tweens().cancelAll(group_.get());
  // Has to start after cancelAll, which would otherwise end this fade too.
  easeTo(engine, group_, {{engine::Property::Alpha, 0}}, kFadeOutMs);
}

}  // namespace flindle
