#pragma once
// The rating upfront screen: offered at some launches instead of the plain title, it asks parents
// to rate the app. Its window opens the parental gate towards the rating link; the dimmed
// surround and the close button return to the title.
#include <string>
#include <vector>

#include "app/promo/upfront_offer.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace flindle {

class PromoServices;

// The message's lines, broken at spaces so that none is wider than maxWidth (a word wider than
// that keeps its own line). measure gives a line's width.
std::string wrapLines(const std::string& text, float maxWidth, const std::function<float(const std::string&)>& measure);

class RateUpfrontScreen final : public UpfrontOffer {
 public:
  static constexpr double kFadeInMs = 1100;
  static constexpr double kFadeOutMs = 400;
  static constexpr double kActivateMs = 100;
  static constexpr float kMessageBoxWidth = 290;
  static constexpr const char* kMessage =
      "Dear parents and teachers,\n\nTaking a few seconds to rate Flindle is very important to us.\nIt allows us to "
      "continually improve the app and helps others make an informed decision.\n\nHow about telling us what you "
      "think?";
  static constexpr const char* kButtonLabel = "Sure, I'll rate";

  explicit RateUpfrontScreen(PromoServices& app)
      : UpfrontOffer(app, "rateApp", "rateExit", GateDestination::RateApp, [this] { return group_.get(); },
                     [this] { closeRateUpfront(); }),
        app_(app) {}

  // Builds the screen, invisible, in front of everything built so far. Only the first call builds.
  void initRateUpfront();
  // Made once while loading, in drawing order with the other screens' groups.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  void openRateUpfront();
  void closeRateUpfront();

  bool isBuilt() const { return built_; }
  // Where a key cursor stops: the window, then the close button.
  std::vector<CursorTarget> cursorTargets() override {
    return {{"rateApp", "rateApp", nullptr, 0}, {"closeOffer", "closeOffer", nullptr, 0}};
  }

  engine::ImageRef rateBG, rateButton, rateButtonTwo;
  engine::ImageRef closeButton;  // "closeOffer", touch devices only
  engine::TextRef rateTopText, rateBottomText;

 private:
  PromoServices& app_;
  engine::GroupRef group_;
  bool built_ = false;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
