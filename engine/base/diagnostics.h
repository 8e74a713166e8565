#pragma once
// Where the engine reports problems from the outside world (a missing picture or clip). Devices
// stay silent; the desktop may print behind a flag, the headless runner writes JSON lines.
#include <functional>
#include <string>

namespace engine {

class Diagnostics {
 public:
  void setMissingHandler(std::function<void(const std::string&)> handler) { missingHandler_ = std::move(handler); }
  void setLogHandler(std::function<void(const std::string&)> handler) { logHandler_ = std::move(handler); }
  void missing(const std::string& resourceName) {
    if (missingHandler_) missingHandler_(resourceName);
  }
  void log(const std::string& message) {
    if (logHandler_) logHandler_(message);
  }

 private:
  std::function<void(const std::string&)> missingHandler_;
  std::function<void(const std::string&)> logHandler_;
};

}  // namespace engine
