#pragma once
// Facts about the device decided once while loading.

namespace flindle {

struct DeviceFlags {
  bool isTvBox = false;  // a TV box driven by a remote
};

}  // namespace flindle
