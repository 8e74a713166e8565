#pragma once
// The promotion upfront screen: offered at some launches instead of the plain title, it shows a
// looping video of a sibling app in a window. The window opens the parental gate towards the
// app's store page; the dimmed surround returns to the title. The video view is drawn above
// everything, so the still picture beneath it stands in whenever the video is not there.
#include <memory>
#include <string>
#include <vector>

#include "app/promo/upfront_offer.h"
#include "engine/base/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/system/video_view.h"

namespace flindle {

class PromoServices;

class PromoUpfrontScreen final : public UpfrontOffer {
 public:
  static constexpr double kFadeInMs = 1100;
  static constexpr double kVideoDelayMs = 1100;
  static constexpr double kStillHideMs = 1000;
  static constexpr double kFadeOutMs = 400;
  static constexpr double kActivateMs = 100;
  static constexpr const char* kVideo = "vid.mp4";

  explicit PromoUpfrontScreen(PromoServices& app)
      : UpfrontOffer(app, "promoApp", "promoExit", GateDestination::PromoApp, [this] { return group_.get(); },
                     [this] { closePromoUpfront(); }),
        app_(app) {}

  // Builds the screen, invisible, in front of everything built so far. Only the first call builds.
  void initPromoUpfront();
  // Made once while loading, in drawing order with the other screens' groups.
  void createGroup();
  const engine::GroupRef& group() const { return group_; }
  void openPromoUpfront();
  void closePromoUpfront();
  void videoListener(const engine::VideoEvent& event);
  // The window was touched: the still picture takes the video's place until the gate is left.
  void stopVideo();
  // The gate was left without passing it: the video comes back.
  void restoreVideo();

  const std::string& promoUpfrontLink() const { return promoUpfrontLink_; }
  bool isBuilt() const { return built_; }
  // Where a key cursor stops: the window, then the close button.
  std::vector<CursorTarget> cursorTargets() override {
    return {{"promoApp", "promoApp", nullptr, 0}, {"closeOffer", "closeOffer", nullptr, 0}};
  }
  const std::shared_ptr<engine::VideoView>& video() const { return video_; }

  engine::ImageRef promoBG, promoButton, vidImage;
  engine::ImageRef closeButton;  // "closeOffer", touch devices only
  engine::TextRef forParentsLabel;

 private:
  void startVideo();
  PromoServices& app_;
  engine::GroupRef group_;
  bool built_ = false;
  std::string promoUpfrontLink_;
  std::shared_ptr<engine::VideoView> video_;
  engine::Lifetime lifetime_;
  engine::Lifetime videoLifetime_;  // timers that belong to the video on show
};

}  // namespace flindle
