// A small program that drives the web backend's pieces the way the game does: saves through the
// engine's atomic write into the IndexedDB-backed documents folder, opens links, fetches through
// FetchWorker and plays a video through BrowserVideoDecoder. The browser tests call these
// functions through the page, passing the probe that main() hands to it.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/web/browser_video_decoder.h"
#include "engine/backend/web/fetch_worker.h"
#include "engine/backend/web/js_glue.h"
#include "engine/storage/files.h"
#include "engine/storage/json.h"

namespace {

struct Probe {
  std::map<std::uint64_t, engine::NetworkEvent> reports;
  engine::FetchWorker fetches{[this](std::uint64_t id, engine::NetworkEvent event) { reports[id] = std::move(event); }};
  std::uint64_t nextTransfer = 1;
  std::map<int, std::unique_ptr<engine::BrowserVideoDecoder>> videos;
  int nextVideo = 1;
};

// A string the page reads with UTF8ToString and then frees.
char* handOver(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

std::string recordPath() { return "/documents/savedData.txt"; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int probe_save(Probe*, const char* text) {
  if (!engine::writeFileAtomically(recordPath(), text)) return 0;
  flindle_web_persist_documents();
  return 1;
}

EMSCRIPTEN_KEEPALIVE char* probe_read(Probe*, const char* path) {
  std::string content;
  if (!engine::readWholeFile(path, content)) content = "(none)";
  return handOver(content);
}

EMSCRIPTEN_KEEPALIVE char* probe_load(Probe* probe) { return probe_read(probe, recordPath().c_str()); }

EMSCRIPTEN_KEEPALIVE int probe_open_url(Probe*, const char* url) { return flindle_web_open_url(url); }

EMSCRIPTEN_KEEPALIVE double probe_fetch_start(Probe* probe, const char* url, double maxBytes, double timeoutMs,
                                              const char* destination) {
  engine::HttpTransfer transfer;
  transfer.id = probe->nextTransfer++;
  transfer.url = url;
  transfer.limits.maxBytes = static_cast<std::size_t>(maxBytes);
  transfer.limits.timeoutMs = timeoutMs;
  transfer.destination = destination;
  probe->fetches.submit(transfer);
  return static_cast<double>(transfer.id);
}

// 1 once the transfer has reported.
EMSCRIPTEN_KEEPALIVE int probe_fetch_reported(Probe* probe, double id) {
  probe->fetches.pump();
  return probe->reports.count(static_cast<std::uint64_t>(id)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void probe_fetch_cancel(Probe* probe, double id) {
  probe->fetches.cancel(static_cast<std::uint64_t>(id));
}

EMSCRIPTEN_KEEPALIVE int probe_fetch_running(Probe* probe) { return static_cast<int>(probe->fetches.running()); }

// The report as JSON: isError, status, response, errorText.
EMSCRIPTEN_KEEPALIVE char* probe_fetch_report(Probe* probe, double id) {
  const engine::NetworkEvent& event = probe->reports[static_cast<std::uint64_t>(id)];
  engine::Json report = {{"isError", event.isError},
                         {"status", event.status},
                         {"response", event.response},
                         {"errorText", event.errorText}};
  return handOver(report.dump());
}

EMSCRIPTEN_KEEPALIVE int probe_video_open(Probe* probe, const char* path) {
  int id = probe->nextVideo++;
  auto decoder = std::make_unique<engine::BrowserVideoDecoder>();
  decoder->open(path);
  probe->videos[id] = std::move(decoder);
  return id;
}

EMSCRIPTEN_KEEPALIVE void probe_video_rewind(Probe* probe, int id) { probe->videos.at(id)->rewind(); }
EMSCRIPTEN_KEEPALIVE void probe_video_close(Probe* probe, int id) { probe->videos.erase(id); }

// The decoder's answer at positionMs as JSON: state, ended, error and the picture (number, size,
// time, and an FNV-1a hash of its bytes, cut to 48 bits so the page reads it exactly).
EMSCRIPTEN_KEEPALIVE char* probe_video_poll(Probe* probe, int id, double positionMs) {
  engine::VideoPoll poll = probe->videos.at(id)->poll(positionMs);
  const char* states[] = {"opening", "ready", "failed"};
  engine::Json answer = {{"state", states[static_cast<int>(poll.state)]}, {"ended", poll.ended}, {"error", poll.error}};
  if (poll.frame) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : poll.frame->rgba) hash = (hash ^ byte) * 1099511628211ull;
    answer["picture"] = {{"number", poll.frame->number},
                         {"width", poll.frame->width},
                         {"height", poll.frame->height},
                         {"timeMs", poll.frame->timeMs},
                         {"hash", hash & ((1ull << 48) - 1)}};
  }
  return handOver(answer.dump());
}

EMSCRIPTEN_KEEPALIVE char* flindle_web_dump(Probe*) { return handOver("{\"probe\":true}"); }
}

int main() {
  // Lives as long as the page; the tests reach it through Module.probe, the dump hook as the
  // game's program.
  auto* probe = new Probe;
  EM_ASM(
      {
        Module['probe'] = $0;
        Module['flindleProgram'] = $0;
      },
      probe);
  return 0;
}
