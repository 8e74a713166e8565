/*
 * A request is entered in pending_ on the event thread and handed to the client, whose report
 * lands in finished_ under the mutex. deliver() later matches the two by id and calls the
 * listener. Only finished_ is shared between threads; pending_ decides whether a result still
 * matters.
 */
#include "engine/net/network.h"

#include <algorithm>
#include <chrono>

namespace engine {

Network::Network(NetworkOptions options, ClientFactory newClient)
    : options_(std::move(options)), newClient_(std::move(newClient)) {}

Network::~Network() {
  // Stops the client before the queue it reports into goes away.
  client_.reset();
}

RequestId Network::request(const std::string& path, RequestLimits limits, NetworkListener listener, Owner owner) {
  return start(path, "", limits, std::move(listener), std::move(owner));
}

RequestId Network::download(const std::string& path, const std::string& destination, RequestLimits limits,
                            NetworkListener listener, Owner owner) {
  return start(path, destination, limits, std::move(listener), std::move(owner));
}

RequestId Network::start(const std::string& path, const std::string& destination, RequestLimits limits,
                         NetworkListener listener, Owner owner) {
  RequestId id = nextId_++;
  pending_.emplace(id, Pending{std::move(listener), std::move(owner), limits.timeoutMs});
  if (!isOffline() && !client_ && newClient_) {
    client_ = newClient_([this](std::uint64_t finishedId, NetworkEvent event) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_[finishedId] = std::move(event);
      }
      finishedChanged_.notify_all();
    });
  }
  // A machine without an HTTP client is offline whatever the server.
  if (isOffline() || !client_) {
    // The failure is queued like any other result, so the listener runs in a later deliver() and
    // not inside the request call.
    NetworkEvent event;
    event.isError = true;
    event.errorText = "offline";
    std::lock_guard<std::mutex> lock(mutex_);
    finished_[id] = std::move(event);
    return id;
  }
  HttpTransfer transfer;
  transfer.id = id;
  transfer.url = options_.server + path;
  transfer.caFile = options_.caFile;
  transfer.limits = limits;
  transfer.destination = destination;
  client_->submit(std::move(transfer));
  return id;
}

void Network::cancel(RequestId id) {
  if (pending_.erase(id) == 0) return;
  if (client_) client_->cancel(id);
  // The request may have finished already, so its waiting result is dropped as well.
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.erase(id);
}

void Network::waitForPending() {
  double longest = 0;
  // With time-outs of 3000 and 10000 pending, the wait ends after 12000 ms at the latest.
  for (const auto& [id, pending] : pending_) longest = std::max(longest, pending.timeoutMs);
  // Every transfer ends by its own time-out; the margin only guards against a stuck worker.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long>(longest) + 2000);
  std::unique_lock<std::mutex> lock(mutex_);
  finishedChanged_.wait_until(lock, deadline, [this] {
    return std::all_of(pending_.begin(), pending_.end(),
                       [this](const auto& entry) { return finished_.count(entry.first) > 0; });
  });
}

// A backend's client may hold heavy libraries (libcurl and its TLS): they go with it.
void Network::releaseIdleClient() {
  // pending_ can be empty while a cancelled transfer is still winding down, so the client is asked
  // too.
  if (client_ && pending_.empty() && client_->isIdle()) client_.reset();
}

void Network::deliver() {
  if (pending_.empty()) {
    releaseIdleClient();
    return;
  }
  if (options_.waitForReplies) waitForPending();
  std::map<RequestId, NetworkEvent> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping lets listeners run without the mutex, which request and cancel may lock again from
    // inside them.
    finished.swap(finished_);
  }
  // The map is ordered by id, which gives oldest first.
  for (auto& [id, event] : finished) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;  // cancelled while it ran
    Pending pending = std::move(it->second);
    // Erased before the call, so a listener that cancels its own id finds nothing to do.
    pending_.erase(it);
    if (pending.owner.alive() && pending.listener) pending.listener(event);
  }
  releaseIdleClient();
}

}  // namespace engine
