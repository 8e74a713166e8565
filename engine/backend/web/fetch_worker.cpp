/*
 * Carries HTTP transfers over the page's fetch functions and turns each ended one into a
 * NetworkEvent. submit() starts a fetch and files it in running_ under the caller's id, next to
 * the page's own id. pump() polls the page for every entry, takes the ended ones out of running_
 * and only then reports them. The owner has to keep calling pump(), as nothing is reported from
 * anywhere else.
 */
#include "engine/backend/web/fetch_worker.h"

#include <string>
#include <vector>

#include "engine/backend/web/js_glue.h"
#include "engine/storage/files.h"

namespace engine {

namespace {

enum FetchState { kRunning = 0, kAnswered = 1, kFailed = 2 };

std::string failureText(int reason) {
  switch (reason) {
    case 1: return "response too large";
    case 2: return "timed out";
    case 3: return "not an https address";
    default: return "no answer";
  }
}

}  // namespace

FetchWorker::~FetchWorker() {
  for (auto& [id, running] : running_) flindle_web_fetch_cancel(running.first);
}

void FetchWorker::submit(HttpTransfer transfer) {
  int fetchId = flindle_web_fetch_start(transfer.url.c_str(), static_cast<unsigned>(transfer.limits.maxBytes),
                                        transfer.limits.timeoutMs);
  running_[transfer.id] = {fetchId, std::move(transfer)};
}

// An id that is unknown or already swept up by pump() is ignored.
void FetchWorker::cancel(std::uint64_t id) {
  auto found = running_.find(id);
  if (found == running_.end()) return;
  flindle_web_fetch_cancel(found->second.first);
  running_.erase(found);
}

void FetchWorker::pump() {
  std::vector<std::pair<std::uint64_t, NetworkEvent>> finished;
  for (auto it = running_.begin(); it != running_.end();) {
    int fetchId = it->second.first;
    if (flindle_web_fetch_state(fetchId) == kRunning) {
      ++it;
      continue;
    }
    finished.emplace_back(it->first, finish(fetchId, it->second.second));
    it = running_.erase(it);
  }
  // Reported after the sweep, so a listener may submit or cancel freely.
  for (auto& [id, event] : finished) report_(id, std::move(event));
}

// Called once the fetch is no longer running. A text GET passes its body on whatever the status,
// so a 404 page arrives as the response. A download with a status other than 200 writes nothing
// and leaves the response unset, so the caller has to look at the status.
NetworkEvent FetchWorker::finish(int fetchId, const HttpTransfer& transfer) {
  NetworkEvent event;
  if (flindle_web_fetch_state(fetchId) == kFailed) {
    event.isError = true;
    event.errorText = failureText(flindle_web_fetch_reason(fetchId));
    flindle_web_fetch_cancel(fetchId);
    return event;
  }
  event.status = flindle_web_fetch_status(fetchId);
  // Sized before the take, which writes straight into the string's storage.
  std::string body(static_cast<std::size_t>(flindle_web_fetch_size(fetchId)), '\0');
  flindle_web_fetch_take(fetchId, reinterpret_cast<std::uint8_t*>(body.data()));
  if (transfer.destination.empty()) {
    event.response = std::move(body);
  } else if (event.status == 200) {
    // As on the desktop: the destination is replaced only by a whole body the server called 200.
    if (writeFileAtomically(transfer.destination, body)) {
      event.response = transfer.destination;
      flindle_web_persist_documents();
    } else {
      event.isError = true;
      event.errorText = "cannot store " + transfer.destination;
    }
  }
  return event;
}

}  // namespace engine
