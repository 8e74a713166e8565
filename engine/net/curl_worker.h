#pragma once
// The one thread that talks to libcurl: runs transfers side by side, each bounded by its size and
// time limits, and reports each finished one through a callback on the worker thread. Nothing here
// touches the game; the Network hands reports over to the event thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/network_event.h"

namespace engine {

struct Transfer {
  std::uint64_t id = 0;
  std::string url;
  std::string caFile;
  RequestLimits limits;
  std::string destination;  // empty: the body is kept as text
};

class CurlWorker {
 public:
  using Report = std::function<void(std::uint64_t id, NetworkEvent event)>;
  explicit CurlWorker(Report report);
  // Aborts every transfer (leaving no partial files) and joins the thread.
  ~CurlWorker();
  CurlWorker(const CurlWorker&) = delete;
  CurlWorker& operator=(const CurlWorker&) = delete;

  void submit(Transfer transfer);
  // A cancelled transfer is dropped without a report.
  void cancel(std::uint64_t id);

  struct Running;  // one transfer on the worker thread

 private:
  void run();
  void startTransfer(Transfer transfer);
  void finishTransfer(Running& running, int curlCode);
  void dropTransfer(std::uint64_t id);

  Report report_;
  void* multi_ = nullptr;  // CURLM*
  std::mutex mutex_;
  std::vector<Transfer> incoming_;
  std::vector<std::uint64_t> cancelled_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Running>> running_;  // worker thread only
  std::thread thread_;
};

}  // namespace engine
