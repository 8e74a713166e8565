#pragma once
// The HTTP client of the SDL and headless machines: one worker thread that talks to libcurl and
// reports each finished transfer on that thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

  struct Running;  // one transfer on the worker thread

 private:
  void run();
  void startTransfer(HttpTransfer transfer);
  void finishTransfer(Running& running, int curlCode);
  void dropTransfer(std::uint64_t id);

  Report report_;
  void* multi_ = nullptr;  // CURLM*
  std::mutex mutex_;
  std::vector<HttpTransfer> incoming_;
  std::vector<std::uint64_t> cancelled_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Running>> running_;  // worker thread only
  std::thread thread_;
};

}  // namespace engine
