/*
 * Takes the app from a bare engine to the title screen in two stages. The first settles the device
 * flag, input, fonts, geometry and display groups, then shows the logo and starts the music. The
 * second, finishInit, is called back later by the promotion kit or a timer; it loads the screens,
 * cards and sounds, shows the title and fades the logo away. Later steps read what earlier ones
 * left in the App's shared records, so the order matters.
 */
#include "app/root/startup.h"

#include "app/audio/loop_start.h"
#include "app/audio/sounds.h"
#include "app/game/card_catalogue.h"
#include "app/game/matching_game.h"
#include "app/menus/choose_game_screen.h"
#include "app/menus/choose_mode_screen.h"
#include "app/menus/choose_range_screen.h"
#include "app/menus/select_screen.h"
#include "app/menus/title_screen.h"
#include "app/parents/parental_gate.h"
#include "app/parents/parents_menu.h"
#include "app/promo/alert_link.h"
#include "app/promo/promo_button.h"
#include "app/promo/promo_kit.h"
#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"
#include "app/remote/remote.h"
#include "app/root/app.h"
#include "app/root/first_input.h"

namespace flindle {

bool isTvBox(const EditionAbilities& edition, const std::string& model) {
  if (edition.tvBox) return true;
  // rfind with position 0 matches only at the start: prefix "AB" accepts "AB12" but not "XAB". The
  // test for an empty prefix is needed because an empty string matches every model, which would
  // make every device a TV box.
  if (!edition.tvBoxModelPrefix.empty() && model.rfind(edition.tvBoxModelPrefix, 0) == 0) return true;
  return model == "Nexus Player";
}

void Startup::load() {
  const engine::DeviceInfo& device = app_.engine().device();
  // The flag is decided before the key adapter starts, which reads it once.
  app_.deviceFlags.isTvBox = isTvBox(app_.version.can, device.model);
  app_.remote().load();
  // Asked after the flag is set, so a device already known to be remote-driven is not watched.
  if (device.drivenAsFirstInputTells && !app_.isRemoteDriven()) app_.firstInput().watch();
  registerFonts();
  // Needed before init, which places the logo by it.
  computeGeometry();
  createDisplayGroups();
  init();
}

void Startup::registerFonts() {
  engine::Display& display = app_.engine().display();
  // One file serves the body font under its names on every platform, and the alerts.
  for (const char* name : {"Full Dece Sans", "Full-Dece-Sans-1.0", "native.systemFont"})
    display.registerFont(name, kBodyFontFile);
  // Named before any screen is built, so every screen's text lines are drawn in it.
  app_.bodyFont = app_.engine().device().platformName == "Android" ? "Full-Dece-Sans-1.0" : "Full Dece Sans";
}

// The same calculation as App::relayout, so launch and a later resize agree for the same screen
// area.
void Startup::computeGeometry() { app_.geometry = screenGeometryFor(app_.engine().area(), app_.engine().device().pixelsPerMm); }

void Startup::createDisplayGroups() {
  // Bottom to top: each group is drawn over those made before it.
  engine::Display& display = app_.engine().display();
  app_.chrome.underlineGroup = display.newGroup();
  app_.selectScreen().createGroup();
  app_.chooseGameScreen().createGroup();
  app_.chooseRangeScreen().createGroup();
  app_.chooseModeScreen().createGroup();
  app_.parentsMenu().createGroup();
  GameGroups& game = app_.game().groups();
  game.balloonGroup = display.newGroup();
  game.explosions = display.newGroup();
  // The offers and the gate are made after the menu screens and so cover them.
  app_.rateUpfrontScreen().createGroup();
  app_.promoUpfrontScreen().createGroup();
  app_.parentalGate().createGroup();
  // Made last, so the cards lie above all the groups before them, the gate included.
  game.cardGroup = display.newGroup();
}

void Startup::init() {
  engine::Engine& engine = app_.engine();
  engine::Display& display = engine.display();
  app_.titleScreen().launchOffers().appStart = true;

  logo_ = display.newImage(nullptr, "Images/UI/logo.png", 471, 178);
  logo_->x = app_.geometry.halfW + 0.2f;
  logo_->y = app_.geometry.halfH - 5.9f;
  // Starts fully clear, so that the fade below has somewhere to come from.
  logo_->alpha = 0;

  // Must come before the music, whose volume depends on the saved enableMusic setting.
  app_.savedData.load();

  // A reference, so the loaded music is stored in Sounds itself and others can reach it there.
  engine::SoundRef& music = app_.sounds().introMenuSound;
  music = engine.mixer().load("Audio/introMenu.mp3");
  // Music off keeps the loop running silently, so switching it on later is heard at once.
  playLoopFadingIn(engine.mixer(), music, 1, app_.savedData.isOn("enableMusic") ? 1 : 0);

  app_.titleScreen().background().createBg();

  // Takes kLogoFadeMs, the same time both branches below are given, so the logo can appear in full
  // before finishInit begins its loading.
  engine.tweens().to(logo_, {{engine::Property::Alpha, 1}}, {.time = kLogoFadeMs});

  // The kit calls back once, when it has synchronised, failed or timed out, but never before the
  // logo has had its time.
  if (app_.version.runsPromotion())
    app_.promoKit().init(
        app_.version.promoKitID, [this] { finishInit(); }, kLogoFadeMs);
  else
    engine.timers().after(
        kLogoFadeMs, [this] { finishInit(); }, lifetime_);
}

void Startup::finishInit() {
  // Makes a repeated call harmless; otherwise the menus would be built and the sounds loaded a
  // second time.
  if (finished_) return;
  finished_ = true;
  engine::Engine& engine = app_.engine();
  LaunchOffers& offers = app_.titleScreen().launchOffers();
  offers.showRateOnStart = 5;
  offers.showPromoOnStart = 5;
  if (app_.version.can.promoButtonFromSettings) app_.promoButton().updatePromo();
  // Done before the title is shown. The cursors' bump plays on channels given by number, starting
  // from 30, which lies within these 40.
  engine.mixer().reserveChannels(40);

  TitleScreen& title = app_.titleScreen();
  title.versionSetUp();
  title.loadMenu();
  app_.parentsMenu().loadParentsMenu();
  app_.parentalGate().initParentalGate();
  app_.selectScreen().loadSelectScreen();
  app_.chooseGameScreen().loadChooseGameScreen();
  app_.chooseRangeScreen().loadChooseRangeScreen();
  app_.chooseModeScreen().loadChooseModeScreen();

  loadFonts();
  app_.cardCatalogue().loadCards();
  app_.sounds().loadMenuSounds();
  app_.sounds().loadGameSounds(cardClips());
  app_.sounds().loadClips(gameVoiceClips());

  app_.director.closeInput();
  app_.director.show(Screen::Title);

  engine.tweens().to(logo_, {{engine::Property::Alpha, 0}},
                     {.time = kLogoFadeMs, .easing = engine::Easing::InExpo, .onComplete = [this] {
                        // Run on completion, so the background starts moving only once the logo
                        // has faded out.
                        app_.titleScreen().bgAnimationStart();
                      }});

  app_.buildSettings.appStore = affiliateRecordFor(app_.buildSettings, app_.version.appStore);

  // Refers into buildSettings rather than copying, so that record must not be replaced before
  // launch has been called.
  const AlertLinkValues& values = app_.buildSettings.alertLinkValues;
  app_.alertLink().launch(true, values, app_.version.rateURL);
  app_.savedData.save();
}

void Startup::loadFonts() {
  engine::Engine& engine = app_.engine();
  TextLines& text = app_.game().textLines();
  // The list holds pointers, so the loop fills the game's own three lines. They start empty and
  // hidden at y = 0. Their font is app_.bodyFont, so registerFonts must have run first.
  for (engine::TextRef* line : {&text.topLine, &text.middleLine, &text.bottomLine}) {
    *line = engine.display().newText(nullptr, "", app_.geometry.halfW, 0, app_.bodyFont, 36);
    (*line)->tint = engine::Color::rgb255(86, 61, 45);
    (*line)->isVisible = false;
  }
}

}  // namespace flindle
