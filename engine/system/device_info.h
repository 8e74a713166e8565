#pragma once
// Facts about the device the app runs on.
#include <string>

namespace engine {

struct DeviceInfo {
  std::string platformName = "Linux";  // "Android", "iPhone OS", "Win", "Mac OS X", "Linux"…
  std::string model = "Desktop";
  std::string environment = "device";  // "device" or "simulator"
  std::string country = "US";          // two letters, from the locale
  int screenPixelWidth = 1024;
  int screenPixelHeight = 768;
  // How many screen pixels make a millimetre on the glass; 0 when the device does not say.
  float pixelsPerMm = 0;
  // The person has asked the system for less motion (the browser's prefers-reduced-motion).
  bool prefersReducedMotion = false;
  // No touch points, and no word on how it is driven (a browser on a TV or a desktop): its first
  // input tells, a key or a controller's button for a remote, a touch or a click for touch play.
  bool drivenAsFirstInputTells = false;
};

}  // namespace engine
