#pragma once
// The engine's HTTP client in the browser. There is no worker thread to report finished
// transfers, so the client shares its FetchWorker with whoever runs the frame loop, which pumps it
// once a frame; the worker dies with the client, and a pump after that finds nothing.
#include <memory>

#include "engine/backend/web/fetch_worker.h"
#include "engine/net/http_client.h"

namespace engine {

class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(Report report) : worker_(std::make_shared<FetchWorker>(std::move(report))) {}

  void submit(HttpTransfer transfer) override { worker_->submit(std::move(transfer)); }
  void cancel(std::uint64_t id) override { worker_->cancel(id); }
  std::weak_ptr<FetchWorker> worker() const { return worker_; }

 private:
  std::shared_ptr<FetchWorker> worker_;
};

}  // namespace engine
