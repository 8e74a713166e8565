#pragma once
// The browser's counterpart of the desktop's libcurl worker: the same transfers (a text GET, or a
// download whose file appears whole only after status 200 and a complete body), run by the
// browser's fetch and reported when pump() runs on the event thread. There is no thread: pump()
// asks the page what has finished.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/net/http_client.h"

namespace engine {

class FetchWorker : public HttpClient {
 public:
  explicit FetchWorker(Report report) : report_(std::move(report)) {}
  // Forgets every transfer; none reports.
  ~FetchWorker() override;
  FetchWorker(const FetchWorker&) = delete;
  FetchWorker& operator=(const FetchWorker&) = delete;

  // The CA file is not used: the browser verifies the server.
  void submit(HttpTransfer transfer) override;
  void cancel(std::uint64_t id) override;
  // Reports every transfer that has finished since the last call.
  void pump();
  std::size_t running() const { return running_.size(); }

 private:
  NetworkEvent finish(int fetchId, const HttpTransfer& transfer);

  Report report_;
  std::map<std::uint64_t, std::pair<int, HttpTransfer>> running_;  // our id -> the page's id, transfer
};

}  // namespace engine
