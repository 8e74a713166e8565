// The launch that shows the rating offer, continued after the offer is closed.
#include <gtest/gtest.h>

#include "app/parents/parental_gate.h"
#include "tests/app/parents_support.h"
#include "tests/journeys/journey_support.h"

namespace {

using testing_support::appSetup;
using testing_support::TempDir;

// Found by the monkey (Samsung seeds 5008 and 5014, Amazon seed 5018, all on the fifth launch): a
// touch on a closed rating offer's window while it fades out opened the parental gate with the
// rating link as its destination, which led on to input locked for good.
TEST(RatingLaunchJourneyTest, TheClosedOfferTakesNoTouchesWhileItFadesOut) {
  TempDir documents;
  for (int launch = 1; launch <= 4; ++launch) {
    flindle::Scenario earlier(appSetup(documents.path(), "Samsung"));
    earlier.waitMs(4500);
  }
  flindle::Scenario scenario(appSetup(documents.path(), "Samsung"));
  flindle::App& app = scenario.app();
  ASSERT_TRUE(journeys::waitForInput(scenario, 12000));
  scenario.waitMs(1500);
  ASSERT_EQ(app.currentState(), "RateMenu");
  parents_testing::touchAt(scenario, 216, 109);  // the dimmed surround closes the offer
  scenario.waitMs(300);
  ASSERT_EQ(app.currentState(), "title");
  parents_testing::touchAt(scenario, -4, -87);  // where the fading window still shows
  scenario.waitMs(300);
  EXPECT_EQ(app.currentState(), "title") << "next scene " << flindle::destinationName(app.parentalGate().destination());
  EXPECT_NE(app.parentalGate().destination(), flindle::GateDestination::RateApp);
}

}  // namespace
