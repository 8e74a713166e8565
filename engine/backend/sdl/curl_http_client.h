#pragma once
// The HTTP client of the SDL and headless machines: a worker thread that talks to libcurl and
// reports each finished transfer on that thread. The worker runs only while transfers are in
// flight: it ends once it has nothing left, and the next submit starts another.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/http_client.h"

namespace engine {

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(Report report);
  // Aborts every transfer (leaving no partial files) and joins the thread.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void submit(HttpTransfer transfer) override;
  void cancel(std::uint64_t id) override;
  // Whether a worker thread is running; false once the last report has been made.
  bool isWorking() const;
  bool isIdle() const override { return !isWorking(); }

  struct Running;  // one transfer on the worker thread

 private:
  void run();
  void startTransfer(HttpTransfer transfer);
  void finishTransfer(Running& running, int curlCode);
  void dropTransfer(std::uint64_t id);

  Report report_;
  void* multi_ = nullptr;  // CURLM*
  mutable std::mutex mutex_;
  std::vector<HttpTransfer> incoming_;
  std::vector<std::uint64_t> cancelled_;
  bool stopping_ = false;
  bool working_ = false;                                          // a worker runs, or is being started by submit
  std::vector<std::unique_ptr<Running>> running_;                 // worker thread only
  std::vector<std::pair<std::uint64_t, NetworkEvent>> finished_;  // worker thread only: reports to make
  std::thread thread_;                                            // started and joined on the submitting thread only
};

}  // namespace engine
