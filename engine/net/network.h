#pragma once
// HTTPS requests to the maker's server: a text GET and a download into a file, run by the
// platform's HttpClient off the event thread and reported to their listeners on the event thread
// when deliver() runs (once a frame, from Engine::step). A listener never runs once its owner is
// gone, and a cancelled request never reports.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/lifetime.h"
#include "engine/net/http_client.h"
#include "engine/net/network_event.h"
#include "engine/net/network_options.h"

namespace engine {

using RequestId = std::uint64_t;

class Network {
 public:
  // Makes the client on the first request that goes out, and lets it go once it is idle with
  // nothing in flight (the next request makes another); an offline Network never calls it.
  using ClientFactory = std::function<std::unique_ptr<HttpClient>(HttpClient::Report report)>;
  Network(NetworkOptions options, ClientFactory newClient);
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  const NetworkOptions& options() const { return options_; }
  bool isOffline() const { return options_.server.empty(); }

  // GET of server + path; the event carries the status and the body as text.
  RequestId request(const std::string& path, RequestLimits limits, NetworkListener listener, Owner owner);
  // GET of server + path stored at destination (a full path). The file appears, whole, only after
  // status 200 and a complete body; the event carries the status and, on success, the path.
  RequestId download(const std::string& path, const std::string& destination, RequestLimits limits,
                     NetworkListener listener, Owner owner);
  void cancel(RequestId id);
  size_t inFlight() const { return pending_.size(); }
  bool holdsClient() const { return client_ != nullptr; }

  // Event thread: hands every finished request to its listener, oldest first. Requests made by
  // listeners are delivered on a later call.
  void deliver();

 private:
  struct Pending {
    NetworkListener listener;
    Owner owner;
    double timeoutMs;
  };
  RequestId start(const std::string& path, const std::string& destination, RequestLimits limits,
                  NetworkListener listener, Owner owner);
  void waitForPending();
  void releaseIdleClient();

  NetworkOptions options_;
  RequestId nextId_ = 1;
  std::map<RequestId, Pending> pending_;  // event thread only
  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  std::map<RequestId, NetworkEvent> finished_;  // filled by the worker
  ClientFactory newClient_;
  std::unique_ptr<HttpClient> client_;  // made by a request that goes out, held while one is in flight
};

}  // namespace engine
