// Each upfront offer has a close button a parent can see: touched, it closes the offer to the
// title with the offers' click, and the offer stays due at a later launch (only following its
// link stops it).
#include <gtest/gtest.h>

#include <fstream>

#include "app/promo/promo_upfront.h"
#include "app/promo/rate_upfront.h"
#include "app/root/app.h"
#include "tests/app/menu_support.h"

namespace {

using flindle::Scenario;
using testing_support::TempDir;

TEST(OfferCloseButtonTest, TouchingItClosesTheOfferAndLeavesItDue) {
  struct Case {
    const char* state;
    const char* record;  // null: a first launch, which brings the promotion offer
  };
  const Case cases[] = {
      {"PromoMenu", nullptr},
      {"RateMenu",
       R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":4,)"
       R"("showPopupAt":0,"showPromoUpfront":false,"showRateUpfront":true})"},
  };
  for (const Case& c : cases) {
    for (auto [width, height] : {std::pair{2436, 1125}, std::pair{960, 640}}) {
      SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(width) + "x" + std::to_string(height));
      TempDir documents;
      if (c.record) std::ofstream(documents.file("savedData.txt")) << c.record;
      Scenario scenario(testing_support::appSetup(documents.path(), "Google Play", width, height));
      scenario.waitMs(menu_testing::kTitleReadyMs + 1200);
      flindle::App& app = scenario.app();
      ASSERT_EQ(app.currentState(), c.state);
      auto close = scenario.findTouchable("closeOffer");
      ASSERT_TRUE(close);
      const engine::ContentArea& area = scenario.engine().area();
      const engine::Bounds b = close->contentBounds();
      EXPECT_TRUE(b.xMin >= area.screenOriginX && b.xMax <= area.screenEdgeX && b.yMin >= area.screenOriginY &&
                  b.yMax <= area.screenEdgeY)
          << "wholly on the screen";
      const size_t from = scenario.audio().size();
      const std::string record = app.savedData.record().dump();
      std::string error;
      ASSERT_TRUE(scenario.tap("closeOffer", error)) << error;
      EXPECT_EQ(app.currentState(), "title");
      EXPECT_EQ(menu_testing::playsSince(scenario, from), std::vector<std::string>{"Audio/click.mp3@8"});
      EXPECT_TRUE(scenario.urls().empty());
      EXPECT_EQ(app.savedData.record().dump(), record) << "closing does not stop the offer for good";
      scenario.waitMs(1000);
      EXPECT_TRUE(app.director.inputOpen());
      EXPECT_EQ(app.currentState(), "title");
    }
  }
}

}  // namespace
