#pragma once
// What a backend gives the engine: the device's facts, a wall clock, a URL opener, audio and
// text measurement. Only backends know SDL or the virtual machine behind them.
#include <cstdint>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/display/text.h"
#include "engine/system/device_info.h"

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual const DeviceInfo& device() const = 0;
  // Whole seconds of wall-clock time; engineNowMs lets a virtual machine derive it from its clock.
  virtual std::int64_t wallClockSeconds(double engineNowMs) const = 0;
  virtual void openURL(const std::string& url) = 0;
  virtual AudioDevice& audio() = 0;
  // Size in content units of a text at a font size given in content units.
  virtual TextSize measureText(const std::string& fontFile, float fontSize, const std::string& text) = 0;
};

}  // namespace engine
