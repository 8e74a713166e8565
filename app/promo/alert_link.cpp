/*
 * Counts launches in the saved record and asks for a rating at a configured interval, up to a last
 * launch. The schedule lives in that record, so it carries on from one launch to the next, and the
 * answer arrives later through the alert's callback.
 */
#include "app/promo/alert_link.h"

#include "app/promo/promo_services.h"
#include "app/promo/store_links.h"

namespace flindle {

void AlertLink::launch(bool showAtLaunch, const AlertLinkValues& values, const std::string& link) {
  SavedData& saved = app_.savedData;
  // With a frequency of 5 and 3 iterations the limit is 15: the prompt is due at launches 5, 10
  // and 15, not at 20.
  double limit = static_cast<double>(values.frequency) * values.iterations;
  if (saved.number("showPopupAt") == 0) saved.setNumber("showPopupAt", values.frequency);
  double launches = saved.number("appOpenNum") + 1;
  saved.setNumber("appOpenNum", launches);
  if (!showAtLaunch || launches != saved.number("showPopupAt") || launches > limit) return;

  engine::AlertRequest request;
  request.title = values.title;
  request.message = values.description;
  request.buttons = {values.noButton, values.yesButton};
  request.onComplete = [this, link](int index) { answer(index, link); };
  app_.engine().alerts().show(std::move(request));
  saved.setNumber("showPopupAt", saved.number("showPopupAt") + values.frequency);
}

void AlertLink::answer(int buttonIndex, const std::string& link) {
  SavedData& saved = app_.savedData;
  // Indexes count from 1 in the order of request.buttons, so 2 is yesButton.
  if (buttonIndex == 2) {
    saved.setBool("rateInlineTouched", true);
    saved.save();
    openAppStoreURL(app_, link);
  } else if (buttonIndex == 1) {
    saved.save();
  }
}

}  // namespace flindle
