/*
 * Checks when the rating prompt appears and what an answer to it does, and how affiliate suffixes
 * are added to store links. The prompt tests call launch() by hand against two saved numbers:
 * appOpenNum counts the launches and showPopupAt holds the count at which the next prompt is due.
 * They set both numbers first, because the fixture has already started the app on that same
 * record. The store link test needs no running app and works on a settings record alone.
 */
#include <gtest/gtest.h>

#include "app/promo/alert_link.h"
#include "app/promo/store_links.h"
#include "tests/support/app_fixture.h"

namespace {

using testing_support::appSetup;
using testing_support::TempDir;

class AlertLinkTest : public ::testing::Test {
 protected:
  AlertLinkTest() : scenario_(appSetup(documents_.path())) { scenario_.waitMs(1200); }
  flindle::App& app() { return scenario_.app(); }
  flindle::AlertLinkValues values(int frequency, int iterations) {
    flindle::AlertLinkValues v = app().buildSettings.alertLinkValues;
    v.frequency = frequency;
    v.iterations = iterations;
    return v;
  }
  // Declared before scenario_, because members are built in declaration order and scenario_ takes
  // its documents path from this folder.
  TempDir documents_;
  flindle::Scenario scenario_;
};

TEST_F(AlertLinkTest, PromptsAtEveryFrequencyLaunchUpToTheLimitOnly) {
  // Start again from a fresh record.
  app().savedData.setNumber("appOpenNum", 0);
  app().savedData.setNumber("showPopupAt", 0);
  std::vector<int> promptedAt;
  for (int launch = 1; launch <= 20; ++launch) {
    size_t before = scenario_.alerts().size();
    // With a frequency of 5 the first launch sets the due count to 5. Each prompt moves it on by 5
    // and three iterations end the schedule at 15, so launch 20 passes without a prompt.
    app().alertLink().launch(true, values(5, 3), "https://store.example/app");
    if (scenario_.alerts().size() > before) {
      promptedAt.push_back(launch);
      // Buttons are answered by position counted from 1, so this is the refusal.
      app().engine().alerts().answer(1);
    }
  }
  EXPECT_EQ(promptedAt, (std::vector<int>{5, 10, 15}));
  EXPECT_EQ(app().savedData.number("appOpenNum"), 20);
  const engine::AlertRequest& prompt = scenario_.alerts().back();
  EXPECT_EQ(prompt.title, "");
  EXPECT_EQ(prompt.buttons, (std::vector<std::string>{"No, thanks", "Sure, I'll rate"}));
  EXPECT_EQ(prompt.message, "Your rating is very important to us.\nWould you mind rating\nFlindle?");
}

TEST_F(AlertLinkTest, ACounterPastTheScheduleNeverPromptsAndTextCountersAreNumbers) {
  // A count stored as text must still add up: "12" becomes 13. The due count starts at 5, which 13
  // has already gone by, and the five launches below reach 18 without meeting it.
  app().savedData.record()["appOpenNum"] = "12";
  app().savedData.setNumber("showPopupAt", 0);
  app().alertLink().launch(true, values(5, 3), "https://store.example/app");
  EXPECT_EQ(app().savedData.number("showPopupAt"), 5);
  EXPECT_EQ(app().savedData.number("appOpenNum"), 13);
  for (int i = 0; i < 5; ++i) app().alertLink().launch(true, values(5, 3), "https://store.example/app");
  EXPECT_EQ(scenario_.alerts().size(), 0u);
}

TEST_F(AlertLinkTest, AgreeingRecordsItAndOpensTheStorePageAndTheScheduleGoesOn) {
  app().savedData.setNumber("appOpenNum", 4);
  app().savedData.setNumber("showPopupAt", 5);
  app().alertLink().launch(true, values(5, 3), "https://store.example/app?id=1");
  ASSERT_TRUE(app().engine().alerts().isShowing());
  scenario_.frames(10);  // the app keeps running under the prompt
  app().engine().alerts().answer(2);
  EXPECT_TRUE(app().savedData.isOn("rateInlineTouched"));
  EXPECT_EQ(scenario_.urls(), (std::vector<std::string>{"https://store.example/app?id=1"}))
      << "the Google Play affiliate suffix is empty";
  EXPECT_EQ(app().savedData.number("showPopupAt"), 10);
}

TEST(StoreLinksTest, AffiliateSuffixesFollowTheEditionAndCountry) {
  flindle::SettingsRecord settings = flindle::settingsRecord();
  auto itunes = flindle::affiliateRecordFor(settings, "iTunes");
  auto google = flindle::affiliateRecordFor(settings, "Google Play");
  ASSERT_TRUE(itunes && google);
  EXPECT_FALSE(flindle::affiliateRecordFor(settings, "Samsung"));
  const std::string link = "https://apps.example/app?id=1";
  std::string germany = flindle::linkWithAffiliateSuffix(link, &*itunes, "DE");
  std::string states = flindle::linkWithAffiliateSuffix(link, &*itunes, "US");
  EXPECT_NE(germany, states);
  EXPECT_EQ(germany, flindle::linkWithAffiliateSuffix(link, &*itunes, "SE"))
      << "all partner countries share one suffix";
  // rfind with start 0 returns 0 only when the result begins with the untouched link followed by
  // an ampersand.
  EXPECT_EQ(states.rfind(link + "&", 0), 0u);
  EXPECT_EQ(flindle::linkWithAffiliateSuffix(link, &*google, "DE"), link);
  EXPECT_EQ(flindle::linkWithAffiliateSuffix(link, nullptr, "DE"), link);
}

}  // namespace
