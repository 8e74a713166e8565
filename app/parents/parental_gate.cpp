/*
 * Builds a hidden panel once and then only fades it in and out, with fresh digits for each
 * opening. Touches and remote keys take separate ways in but meet in keyTouched and cancel. The
 * third digit typed triggers the check: a right entry closes the gate and, after a pause, goes to
 * nextScene_; a wrong one shakes the panel and empties the slots. createGroup must run before
 * initParentalGate, which must run before openParentalGate can show anything.
 */
#include "app/parents/parental_gate.h"

#include "app/audio/sounds.h"
#include "app/menus/handovers.h"
#include "app/menus/title_screen.h"
#include "app/parents/gate_words.h"
#include "app/parents/parents_menu.h"
#include "app/parents/parents_services.h"
#include "app/shell/ease_to.h"
#include "app/shell/key_cursor_name.h"

namespace flindle {

using engine::Color;
using engine::Property;

namespace {

const Color kOrange = Color::rgb255(241, 103, 69);
// Words in colours that read on the yellow pane (at least 4.5:1), and keys dark enough for white digits.
const Color kWordsRed = Color::rgb255(140, 40, 10);
const Color kWordsBlue = Color::rgb255(0, 70, 170);
const Color kKeyBlue = Color::rgb255(0, 90, 200);
// Keys a fingertip wide (10 mm on a 6-inch phone) with 1.5 mm between them, on a panel wide
// enough for a row of five.
constexpr float kKeySize = 61, kKeySpacing = 70.5f;
// Five keys in a row span 4 × 70.5 + 61 = 343, which leaves 24.5 free on either side of the panel.
constexpr float kPanelWidth = 392, kPanelHeight = 330;
constexpr float kKeyRingMargin = 6;  // how far the remote's ring stands outside a key

}  // namespace

void ParentalGate::createGroup() { group_ = app_.engine().display().newGroup(); }

void ParentalGate::initParentalGate() {
  engine::Engine& engine = app_.engine();
  engine::Display& display = engine.display();
  const ScreenGeometry& g = app_.geometry;
  const std::string& font = app_.bodyFont;
  engine::Group* panel = group_.get();
  auto image = [&](engine::Group* parent, const char* file, float w, float h, float x, float y) {
    engine::ImageRef picture = display.newImage(parent, std::string("Images/UI/") + file, w, h);
    picture->x = x;
    picture->y = y;
    return picture;
  };
  auto text = [&](const std::string& content, float x, float y, float size, Color colour) {
    engine::TextRef line = display.newText(panel, content, x, y, font, size);
    line->tint = colour;
    return line;
  };

  // The backdrop stays outside the panel's group, so it keeps still while the panel shakes and
  // needs its own fade and its own place in the drawing order.
  gateBG_ = image(nullptr, "upfrontBackdrop.png", 900, 384, g.halfW, g.halfH);
  gateBG_->name = "gateExit";
  gateBG_->alpha = 0;

  image(panel, "parentalGateFrame.png", kPanelWidth, kPanelHeight, g.halfW, g.halfH)->tint = kOrange;
  image(panel, "parentalGateBackground.png", kPanelWidth, kPanelHeight, g.halfW, g.halfH)->tint =
      Color::rgb255(255, 198, 93);
  if (!app_.isRemoteDriven()) {
    // No handler: it lies outside the cancel area, so a touch on it reaches the backdrop.
    engine::ImageRef mark = image(panel, "parentalGateButton.png", 52, 52, g.halfW + kPanelWidth / 2 - 12,
                                  g.halfH - kPanelHeight / 2 + 21);
    mark->xScale = mark->yScale = 0.75f;
    mark->tint = Color::rgb255(255, 0, 0);
    image(panel, "upfrontXButtonX.png", 20, 20, mark->x, mark->y);
  }
  text("PARENTS ONLY", g.halfW, g.halfH - 128, 22, kWordsRed);
  text("ENTER THE NUMBERS BELOW", g.halfW, g.halfH - 103, 13, kWordsRed);
  gateNumberWords_ = text("", g.halfW, g.halfH - 77, 18, kWordsBlue);

  engine::ImageRef box = image(panel, "parentalGateTextbox.png", 224, 52, g.halfW, g.halfH - 34);
  image(panel, "parentalGateTextboxUnderlines.png", 144, 8, g.halfW, box->y + 16)->tint = kWordsBlue;
  const float slotX[3] = {g.halfW - 50, g.halfW + 2, g.halfW + 54};
  // An empty text also marks a slot as free: keyTouched looks for the first one to fill.
  for (size_t i = 0; i < gateNumbers_.size(); ++i) gateNumbers_[i] = text("", slotX[i], box->y - 5, 30, kWordsBlue);

  const float keypadY = g.halfH + 76;
  for (size_t i = 0; i < gateNumberButtons_.size(); ++i) {
    // Index 0 gives 1, index 8 gives 9 and index 9 gives 0, so the zero ends the second row.
    int digit = static_cast<int>((i + 1) % 10);
    // Columns stand at -141, -70.5, 0, 70.5 and 141 from the centre. The outermost keys reach
    // 171.5, inside the cancel limit of 180; moving or enlarging keys means checking those limits
    // again.
    float x = g.halfW + (static_cast<float>(i % 5) - 2) * kKeySpacing;
    float y = keypadY + (i < 5 ? -kKeySpacing / 2 : kKeySpacing / 2);
    engine::ImageRef key = image(panel, "parentalGateButton.png", kKeySize, kKeySize, x, y);
    key->tint = kKeyBlue;
    // The name carries the digit: parentalGateTouched turns it back into a number, and
    // moveKeyFocus finds the key by it.
    key->name = std::to_string(digit);
    gateNumberButtons_[i] = key;
    text(key->name, x, y, 32, Color::rgb255(255, 255, 255));
  }

  group_->alpha = 0;
  gateBG_->toFront();
  group_->toFront();
}

// The destination is recorded even when the gate then stays shut because it was not built or the
// app is remote driven.
void ParentalGate::openParentalGate(GateDestination towards) {
  nextScene_ = towards;
  if (!gateBG_ || app_.isRemoteDriven()) return;
  engine::Engine& engine = app_.engine();
  app_.director.show(Screen::ParentalGate);
  // The digits are drawn independently and may repeat: 4, 0, 4 reads FOUR ZERO FOUR.
  for (int& digit : gateRandomNumbers_) digit = engine.random().between(0, 9);
  gateNumberWords_->setText(gateWordsLine(gateRandomNumbers_));
  // Closing leaves the typed digits in place. Without this, a gate reopened after a right answer
  // would have full slots and ignore every key.
  emptySlots();
  setHandlers(true);
  open_ = true;
  // The backdrop goes first and the panel second, or the backdrop would cover the keys.
  gateBG_->toFront();
  group_->toFront();
  easeTo(engine, gateBG_, {{Property::Alpha, 1}}, kFadeMs);
  easeTo(engine, group_, {{Property::Alpha, 1}}, kFadeMs);
}

void ParentalGate::setHandlers(bool on) {
  auto handler = [this](const engine::TouchEvent& event) { return parentalGateTouched(event); };
  gateBG_->setTouchListener(on ? engine::DisplayObject::TouchListener(handler) : nullptr);
  for (const engine::ImageRef& key : gateNumberButtons_)
    key->setTouchListener(on ? engine::DisplayObject::TouchListener(handler) : nullptr);
  // Opening and closing both hide the ring, but keyFocusIndex_ is kept, so the next first key
  // shows it where it last stood.
  if (keyFocus_) keyFocus_->isVisible = false;
}

namespace {
enum class GateKey { None, Back, Move, Enter };

GateKey gateKeyOf(const ButtonEvent& event) {
  if (!event.keyName) return GateKey::None;
  const std::string& name = *event.keyName;
  if (name == "back" || name == "buttonB") return GateKey::Back;
  if (name == "left" || name == "right" || name == "up" || name == "down") return GateKey::Move;
  if (name == "enter" || name == "select" || name == "buttonA" || name == "space") return GateKey::Enter;
  return GateKey::None;
}
}  // namespace

bool ParentalGate::takesKey(const ButtonEvent& event) { return open_ && gateKeyOf(event) != GateKey::None; }

// Returns whether the key is one of the gate's, not whether it did something. A closed gate still
// consumes its keys without acting on them, for instance while it fades out.
bool ParentalGate::press(const ButtonEvent& event) {
  const GateKey key = gateKeyOf(event);
  if (key == GateKey::None) return false;
  if (!open_) return true;
  if (key == GateKey::Back) {
    cancel();
  } else if (!keyFocus_ || !keyFocus_->isVisible) {
    moveKeyFocus("");  // the first key shows where the highlight is
  } else if (key == GateKey::Move) {
    moveKeyFocus(*event.keyName);
  } else {
    keyTouched(std::stoi(cursorTargets()[keyFocusIndex_].buttonName));
  }
  return true;
}

// The order must follow the layout, as moveKeyFocus derives row and column from the index into
// this list.
std::vector<CursorTarget> ParentalGate::cursorTargets() {
  static constexpr const char* kKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  std::vector<CursorTarget> targets;
  for (const char* key : kKeys) targets.push_back({key, key, nullptr, 0});
  return targets;
}

// Over the keypad's two rows of five, wrapping at the edges.
void ParentalGate::moveKeyFocus(const std::string& direction) {
  engine::Group* panel = group_.get();
  // The remote's ring, in the panel so that it shakes and fades with the keys; its middle is
  // open, so the digit shows through.
  if (!keyFocus_) {
    keyFocus_ = app_.engine().display().newImage(panel, "Images/UI/keyCursorSmall.png", 64, 64);
    keyFocus_->name = kKeyCursorName;
  }
  // Going right from index 4 (key 5) wraps to index 0 (key 1); going down from it reaches index 9
  // (key 0). Left adds 4 rather than subtracting 1, because the unsigned column cannot go below
  // zero. An empty direction leaves the index alone.
  size_t row = keyFocusIndex_ / 5, column = keyFocusIndex_ % 5;
  if (direction == "left") column = (column + 4) % 5;
  if (direction == "right") column = (column + 1) % 5;
  if (direction == "up" || direction == "down") row = 1 - row;
  keyFocusIndex_ = row * 5 + column;
  const std::vector<CursorTarget> targets = cursorTargets();
  auto named = [&](const engine::ImageRef& k) { return k->name == targets[keyFocusIndex_].buttonName; };
  auto found = std::find_if(gateNumberButtons_.begin(), gateNumberButtons_.end(), named);
  if (found == gateNumberButtons_.end()) return;
  const engine::ImageRef& key = *found;
  keyFocus_->x = key->x;
  keyFocus_->y = key->y;
  // The ring is sized from the key as drawn: an unscaled key of 61 gets a ring of 61 + 2 × 6 = 73.
  keyFocus_->setWidth(key->width() * key->xScale + 2 * kKeyRingMargin);
  keyFocus_->setHeight(key->height() * key->yScale + 2 * kKeyRingMargin);
  keyFocus_->isVisible = true;
  keyFocus_->toFront();
}

bool ParentalGate::parentalGateTouched(const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began || !app_.director.inputOpen() || !event.target) return false;
  if (event.target == gateBG_.get()) {
    // The backdrop also gets touches that miss a key but land on the panel, so the position
    // decides. The close mark's middle lies at (184, -144) from the centre, past both 180 and
    // -140, and cancels; a gap between two keys does not.
    if (cancels(event.x - app_.geometry.halfW, event.y - app_.geometry.halfH)) cancel();
    return false;
  }
  for (const engine::ImageRef& key : gateNumberButtons_)
    if (event.target == key.get()) keyTouched(std::stoi(key->name));
  return false;
}

void ParentalGate::cancel() {
  app_.director.closeInput();
  app_.sounds().playReservedChannel(app_.sounds().clickSound, kClickChannel);
  if (nextScene_ == GateDestination::PromoApp) app_.menuHandOvers().restorePromoVideo();
  // The director hears of the arrival after 400 ms, while the gate's 1100 ms fade is still
  // running.
  app_.engine().timers().after(
      kCancelReactivateMs, [this] { app_.director.arrived(below_); }, lifetime_);
  closeParentalGate();
  app_.director.show(below_);
}

void ParentalGate::keyTouched(int digit) {
  Sounds& sounds = app_.sounds();
  auto firstEmpty = std::find_if(gateNumbers_.begin(), gateNumbers_.end(),
                                 [](const engine::TextRef& slot) { return slot->text().empty(); });
  // Full slots mean a wrong entry is still shaking: the key is ignored, silently.
  if (firstEmpty == gateNumbers_.end()) return;
  sounds.playReservedChannel(sounds.clickSound, kClickChannel);
  (*firstEmpty)->setText(std::to_string(digit));
  // Nothing is judged until the last slot is filled, and a typed digit cannot be taken back.
  if (firstEmpty + 1 != gateNumbers_.end()) return;

  bool right = true;
  for (size_t i = 0; i < gateNumbers_.size(); ++i)
    right = right && gateNumbers_[i]->text() == std::to_string(gateRandomNumbers_[i]);
  if (right) {
    sounds.playReservedChannel(sounds.correctGateSound, kAnswerChannel);
    closeParentalGate();
    // nextScene_ is read when the timer runs, not now, so it must stay unchanged for these 500 ms.
    app_.engine().timers().after(
        kSceneDelayMs, [this] { goToScene(nextScene_); }, lifetime_);
  } else {
    sounds.playReservedChannel(sounds.wrongGateSound, kAnswerChannel);
    shake();
  }
}

// Starts the count at 1 and moves left; shakeLeftEnded carries on from there.
void ParentalGate::shake() {
  gateShakeNum_ = 1;
  easeTo(app_.engine(), group_, {{Property::X, -5}}, 40, [this] { shakeLeftEnded(); });
}

void ParentalGate::shakeLeftEnded() {
  engine::Engine& engine = app_.engine();
  const engine::GroupRef& panel = group_;
  ++gateShakeNum_;
  // The count runs from 2 to 6 here, which makes five swings right and back. With the first move
  // and the return that is 40 + 5 × 140 + 40 = 780 ms, during which the full slots keep further
  // digits out.
  if (gateShakeNum_ < 7) {
    easeTo(engine, panel, {{Property::X, 5}}, 70, [this] {
      easeTo(app_.engine(), group_, {{Property::X, -5}}, 70, [this] { shakeLeftEnded(); });
    });
  } else {
    // Zero is the group's resting place, from which all the panel's positions were laid out.
    easeTo(engine, panel, {{Property::X, 0}}, 40);
    engine.timers().after(
        40, [this] { emptySlots(); }, lifetime_);
  }
}

void ParentalGate::emptySlots() {
  for (const engine::TextRef& slot : gateNumbers_) slot->setText("");
}

// Shared by a cancel and a right answer. open_ drops at once, while isHidden turns true only when
// the fade is nearly done. The objects and nextScene_ stay for later use.
void ParentalGate::closeParentalGate() {
  engine::Engine& engine = app_.engine();
  setHandlers(false);
  open_ = false;
  app_.director.closeInput();
  easeTo(engine, gateBG_, {{Property::Alpha, 0}}, kFadeMs);
  easeTo(engine, group_, {{Property::Alpha, 0}}, kFadeMs);
}

// GateDestination::None matches no branch and does nothing.
void ParentalGate::goToScene(GateDestination destination) {
  MenuHandOvers& handOvers = app_.menuHandOvers();
  SavedData& saved = app_.savedData;
  if (destination == GateDestination::Promo) {
    app_.director.show(Screen::Title);
    app_.director.arrived(Screen::Title);
    openLink(handOvers.promoLink());
  } else if (destination == GateDestination::ParentsMenu) {
    app_.parentsMenu().openParentsMenu();
  } else if (destination == GateDestination::RateApp) {
    handOvers.closeRateUpfront();
    // makeUpfrontDecision sets this field only when it is absent, so false lasts and the rating
    // offer does not come up again by itself.
    saved.setBool("showRateUpfront", false);
    saved.save();
    openLink(handOvers.promotionLink("rateThisAppURL"));
  } else if (destination == GateDestination::PromoApp) {
    handOvers.closePromoUpfront();
    // Replaces the launch number or the true that makeUpfrontDecision stored. The save comes
    // before the link opens, so the choice is written before the player leaves the app.
    saved.setBool("showPromoUpfront", false);
    saved.save();
    openLink(handOvers.promoUpfrontLink());
  }
}

void ParentalGate::openLink(const std::string& url) {
  // With an empty link nothing opens, but what goToScene has already saved and closed stays so.
  if (!url.empty()) app_.engine().openURL(url);
}

}  // namespace flindle
