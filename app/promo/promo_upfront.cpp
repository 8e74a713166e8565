#include "app/promo/promo_upfront.h"

#include "app/menus/button_dispatcher.h"
#include "app/menus/title_screen.h"
#include "app/promo/close_button.h"
#include "app/promo/promo_services.h"
#include "app/shell/ease_to.h"

namespace flindle {
namespace {

// Screens 960 pixels high draw the screen a little smaller, and the video with it.
bool isSmallerScreen(const engine::Engine& engine) { return engine.device().screenPixelHeight == 960; }

}  // namespace

void PromoUpfrontScreen::createGroup() { group_ = app_.engine().display().newGroup(); }

void PromoUpfrontScreen::initPromoUpfront() {
  if (built_) return;
  built_ = true;
  promoUpfrontLink_ = app_.version.can.promoUpfrontLink;
  engine::Display& display = app_.engine().display();
  const engine::GroupRef& group = group_;
  const float cx = app_.geometry.halfW, cy = app_.geometry.halfH;
  auto image = [&](const char* file, float w, float h, float y) {
    engine::ImageRef picture = display.newImage(group.get(), std::string("Images/UI/") + file, w, h);
    picture->x = cx;
    picture->y = y;
    return picture;
  };

  promoBG = image("promoBackdrop.png", 980, 557.2f, cy);
  promoBG->name = "promoExit";
  promoButton = image("promoUpfrontBG.png", 500, 368, cy - 5);
  promoButton->name = "promoApp";
  promoButton->id = kWindowId;
  vidImage = image("vidImage.png", 208, 156, cy + 4.4f);
  vidImage->xScale = vidImage->yScale = 0.775f;
  // The offer is for the grown-ups holding the device, and says so.
  forParentsLabel = display.newText(group.get(), "For parents", cx - 212, cy - 152, app_.bodyFont, 14);
  forParentsLabel->anchorX = 0;
  forParentsLabel->tint = engine::Color::rgb255(16, 60, 100);
  if (!app_.isRemoteDriven()) closeButton = makeCloseButton(display, *group, cx + 222, cy - 130);

  // Anchored at the middle of its contents and set 5 lower, which brings the still picture under
  // the video's place.
  group->anchorChildren = true;
  group->x = cx;
  group->y = cy + 5;
  if (isSmallerScreen(app_.engine())) group->xScale = group->yScale = 0.9f;
  for (engine::ImageRef* touchable : {&promoBG, &promoButton}) app_.buttonDispatcher().attach(**touchable);
  if (closeButton) app_.buttonDispatcher().attach(*closeButton);
  group->alpha = 0;
  group->toFront();
}

void PromoUpfrontScreen::openPromoUpfront() {
  keys_.rest();
  engine::Engine& engine = app_.engine();
  app_.director.show(Screen::PromoMenu);
  app_.director.closeInput();
  easeTo(engine, group_, {{engine::Property::Alpha, 1}}, kFadeInMs,
         [this] { app_.director.arrived(Screen::PromoMenu); });
  engine.timers().after(
      kVideoDelayMs,
      [this] {
        // Closed or left for the gate meanwhile: the video stays away.
        if (app_.director.isUp(Screen::PromoMenu)) startVideo();
      },
      lifetime_);
}

void PromoUpfrontScreen::startVideo() {
  engine::Engine& engine = app_.engine();
  if (video_) return;
  const float width = isSmallerScreen(engine) ? 145.12f : 160.0f;
  const float height = isSmallerScreen(engine) ? 193.49f : 640.0f / 3;
  const bool android = engine.device().platformName == "Android";
  video_ = engine.videos().newVideo(app_.geometry.halfW + (android ? 0.5f : 0), app_.geometry.halfH + 9, width, height);
  video_->load(android ? engine.resources().directory() + "/" + kVideo : kVideo);
  video_->addEventListener([this](const engine::VideoEvent& event) { videoListener(event); });
  video_->play();
}

void PromoUpfrontScreen::videoListener(const engine::VideoEvent& event) {
  if (event.errorCode != 0) {
    app_.engine().alerts().show({"Error!", event.errorMessage, {"OK"}, nullptr});
    return;
  }
  if (event.phase == "ready") {
    app_.engine().timers().after(
        kStillHideMs, [this] { vidImage->alpha = 0; }, videoLifetime_);
  } else if (event.phase == "ended" && video_) {
    video_->play();
  }
}

void PromoUpfrontScreen::stopVideo() {
  if (vidImage) vidImage->alpha = 1;
  videoLifetime_.reset();
  if (!video_) return;
  video_->removeEventListener();
  video_->pause();
  video_->removeSelf();
  video_.reset();
}

void PromoUpfrontScreen::restoreVideo() {
  if (!built_) return;
  startVideo();
  app_.engine().timers().after(
      kStillHideMs, [this] { vidImage->alpha = 0; }, videoLifetime_);
}

void PromoUpfrontScreen::closePromoUpfront() {
  keys_.hideRing();
  engine::Engine& engine = app_.engine();
  stopVideo();
  lifetime_.reset();  // a video still to come never comes
  app_.director.show(Screen::Title);
  engine.timers().after(
      kActivateMs, [this] { app_.director.arrived(Screen::Title); }, lifetime_);
  app_.titleScreen().showPlainTitle();
  // Input opens while the offer still fades in, so it may be closed before it has arrived: its
  // fade-in must not land after the fade-out.
  engine.tweens().cancelAll(group_.get());
  easeTo(engine, group_, {{engine::Property::Alpha, 0}}, kFadeOutMs);
}

}  // namespace flindle
