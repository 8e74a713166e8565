#pragma once
// What a backend supplies to fetch over HTTPS: transfers run side by side off the event thread,
// each bounded by its size and time limits, and each finished one is reported once through the
// callback (from any thread). The Network hands reports over to the event thread; nothing here
// touches the game.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/network_event.h"

namespace engine {

struct HttpTransfer {
  std::uint64_t id = 0;
  std::string url;
  std::string caFile;  // empty: the system's certificates
  RequestLimits limits;
  std::string destination;  // empty: the body is kept as text; else the file appears only when whole
};

class HttpClient {
 public:
  using Report = std::function<void(std::uint64_t id, NetworkEvent event)>;
  // Aborts every transfer, leaving no partial files; no report comes once it has returned.
  virtual ~HttpClient() = default;
  virtual void submit(HttpTransfer transfer) = 0;
  // A cancelled transfer is dropped without a report.
  virtual void cancel(std::uint64_t id) = 0;
  // True when nothing is in flight and destroying the client would wait for nothing; the Network
  // then lets it go, and makes another for the next request.
  virtual bool isIdle() const { return false; }
};

}  // namespace engine
