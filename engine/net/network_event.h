#pragma once
// What a finished request reports to its listener on the event thread.
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct NetworkEvent {
  bool isError = false;         // no HTTP answer: refused, time-out, bad certificate, too large, offline
  std::string phase = "ended";  // requests report once, when they have ended
  long status = 0;              // HTTP status when an answer came
  std::string response;         // the body of a text request; the stored path of a download
  std::string errorText;
};

using NetworkListener = std::function<void(const NetworkEvent&)>;

struct RequestLimits {
  std::size_t maxBytes = 1u << 20;  // a larger body fails the request
  double timeoutMs = 10000;         // the whole request, connection included
};

}  // namespace engine
