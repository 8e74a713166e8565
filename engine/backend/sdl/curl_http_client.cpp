/*
 * Runs HTTPS transfers on one worker thread around a libcurl multi handle. submit and cancel only
 * queue work under the mutex and wake the worker. run takes both queues, starts, drives and
 * finishes the transfers, and reports them with the mutex released. A body collects in memory or,
 * when the transfer names a destination, in a temporary file that is renamed into place at the
 * end.
 */
#include "engine/backend/sdl/curl_http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace engine {

// Held through a unique_ptr because libcurl keeps its address for the write callback, and the
// address must not change when running_ moves its elements. Once in running_, a null easy marks a
// finished transfer that run may erase.
struct CurlHttpClient::Running {
  HttpTransfer transfer;
  CURL* easy = nullptr;
  std::string body;
  std::string tempPath;
  std::FILE* file = nullptr;
  std::size_t received = 0;
  bool tooLarge = false;
  bool writeFailed = false;
};

namespace {

// libcurl's write callback: returning fewer bytes than were offered makes it fail the transfer.
// The limit is checked before anything is stored, so with maxBytes 100 and 90 received a block of
// 10 is taken and a block of 11 is refused whole.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* running = static_cast<CurlHttpClient::Running*>(user);
  std::size_t bytes = size * count;
  if (running->received + bytes > running->transfer.limits.maxBytes) {
    running->tooLarge = true;
    return 0;  // aborts the transfer
  }
  running->received += bytes;
  if (running->file) {
    if (std::fwrite(data, 1, bytes, running->file) != bytes) {
      running->writeFailed = true;
      return 0;
    }
  } else {
    running->body.append(data, bytes);
  }
  return bytes;
}

// The partial file sits beside the destination under a name that starts with a dot, which no
// synchronised file may have, and becomes the destination only once it is complete.
std::string temporaryPathFor(const std::string& destination, std::uint64_t id) {
  std::filesystem::path path(destination);
  return (path.parent_path() / (".download-" + std::to_string(id) + ".part")).string();
}

// Pushes the data through to the disk before finishTransfer renames the file, so the final name
// does not appear ahead of its contents. fclose runs even when an earlier step failed, which
// releases the handle either way.
bool closeDurably(std::FILE* file) {
  bool ok = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

CurlHttpClient::CurlHttpClient(Report report) : report_(std::move(report)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // The worker may be waiting in curl_multi_poll, and this ends the wait. The multi handle is
  // cleaned up only after the join, because the worker uses it until it returns.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (thread_.joinable()) thread_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  curl_global_cleanup();
}

void CurlHttpClient::submit(HttpTransfer transfer) {
  bool start = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(transfer));
    // Decided under the same lock in which run declares itself idle, so a transfer is either seen
    // by the present worker or starts a new one, and is not left waiting in the queue.
    start = !working_;
    working_ = true;
  }
  if (start) {
    // The worker before has made its last report and is returning, or has returned.
    if (thread_.joinable()) thread_.join();
    thread_ = std::thread([this] { run(); });
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::cancel(std::uint64_t id) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!working_) return;  // nothing is in flight
    cancelled_.push_back(id);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool CurlHttpClient::isWorking() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return working_;
}

void CurlHttpClient::run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    std::vector<HttpTransfer> incoming;
    std::vector<std::uint64_t> cancelled;
    bool stopping;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      incoming.swap(incoming_);
      cancelled.swap(cancelled_);
      stopping = stopping_;
    }
    if (stopping) break;
    // Starts come before cancels, so a transfer submitted and cancelled between two passes is
    // already in running_ when dropTransfer looks for it.
    for (HttpTransfer& transfer : incoming) startTransfer(std::move(transfer));
    for (std::uint64_t id : cancelled) dropTransfer(id);

    int active = 0;
    curl_multi_perform(multi, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      for (auto& running : running_) {
        if (running->easy != message->easy_handle) continue;
        // The result is passed by value because finishTransfer removes the handle, after which
        // libcurl's message is no longer valid. The entry itself stays in running_ until the loop
        // is over.
        finishTransfer(*running, message->data.result);
        break;
      }
    }
    std::erase_if(running_, [](const std::unique_ptr<Running>& running) { return running->easy == nullptr; });
    // Idle is decided before the reports go out, so that whoever sees the last report finds the
    // worker ended; a cancel that comes later has nothing to cancel.
    bool idle = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      idle = running_.empty() && incoming_.empty() && !stopping_;
      if (idle) {
        working_ = false;
        cancelled_.clear();
      }
    }
    // The mutex is free here, so the callback can ask isIdle, which locks it, without a deadlock.
    for (auto& [id, event] : finished_) report_(id, std::move(event));
    finished_.clear();
    if (idle) return;
    // A wakeup sent before this call still makes it return at once, so work queued since the swap
    // above does not wait out the second.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  while (!running_.empty()) dropTransfer(running_.front()->transfer.id);
}

void CurlHttpClient::startTransfer(HttpTransfer transfer) {
  auto running = std::make_unique<Running>();
  running->transfer = std::move(transfer);
  Running& r = *running;
  if (!r.transfer.destination.empty()) {
    r.tempPath = temporaryPathFor(r.transfer.destination, r.transfer.id);
    r.file = std::fopen(r.tempPath.c_str(), "wb");
    // The failure is queued like any finished transfer, so the caller still gets a report, from
    // the same place in run.
    if (!r.file) {
      NetworkEvent event;
      event.isError = true;
      event.errorText = "cannot write " + r.tempPath;
      finished_.emplace_back(r.transfer.id, std::move(event));
      return;
    }
  }
  r.easy = curl_easy_init();
  CURL* easy = r.easy;
  // libcurl reads a total timeout of 0 as no limit, so a limit of 0 becomes 1 ms.
  long timeout = std::max(1L, static_cast<long>(r.transfer.limits.timeoutMs));
  curl_easy_setopt(easy, CURLOPT_URL, r.transfer.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!r.transfer.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, r.transfer.caFile.c_str());
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Refuses early when the server announces a larger size; receive still counts the bytes of a
  // body whose length was not announced.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.transfer.limits.maxBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  running_.push_back(std::move(running));
}

// Only a libcurl failure or a download that cannot be stored counts as an error. A 404 arrives
// with isError false and status 404; its body is kept when it went to memory and removed when it
// went to a file.
void CurlHttpClient::finishTransfer(Running& r, int curlCode) {
  NetworkEvent event;
  long status = 0;
  curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
  event.status = status;
  if (curlCode != CURLE_OK) {
    event.isError = true;
    event.errorText = r.tooLarge ? "response too large" : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  }
  if (r.file) {
    bool closed = closeDurably(r.file);
    r.file = nullptr;
    // A download only replaces its destination when it is whole and the server said 200, so a
    // cut-off or error body never passes for the real file.
    if (!event.isError && status == 200 && closed &&
        std::rename(r.tempPath.c_str(), r.transfer.destination.c_str()) == 0) {
      event.response = r.transfer.destination;
    } else {
      std::remove(r.tempPath.c_str());
      if (!event.isError && status == 200) {
        event.isError = true;
        event.errorText = "cannot store " + r.transfer.destination;
      }
    }
  } else {
    event.response = std::move(r.body);
  }
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), r.easy);
  curl_easy_cleanup(r.easy);
  r.easy = nullptr;
  finished_.emplace_back(r.transfer.id, std::move(event));
}

// Ends a transfer without a report. An id that is not in running_, such as one already finished,
// changes nothing.
void CurlHttpClient::dropTransfer(std::uint64_t id) {
  for (auto it = running_.begin(); it != running_.end(); ++it) {
    Running& r = **it;
    if (r.transfer.id != id) continue;
    if (r.easy) {
      curl_multi_remove_handle(static_cast<CURLM*>(multi_), r.easy);
      curl_easy_cleanup(r.easy);
    }
    if (r.file) {
      std::fclose(r.file);
      std::remove(r.tempPath.c_str());
    }
    running_.erase(it);
    return;
  }
}

}  // namespace engine
