#pragma once
// The rating prompt: counts every launch and, on its schedule, asks the parent to rate the app.
#include <string>

#include "app/shell/build_config.h"

namespace flindle {

class PromoServices;

class AlertLink {
 public:
  explicit AlertLink(PromoServices& app) : app_(app) {}

  // Runs once per launch: schedules, counts the launch in `appOpenNum` and shows the prompt when
  // due. The caller saves the record right afterwards.
  void launch(bool showAtLaunch, const AlertLinkValues& values, const std::string& link);

 private:
  void answer(int buttonIndex, const std::string& link);
  PromoServices& app_;
};

}  // namespace flindle
