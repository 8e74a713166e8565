// A small program that drives the page's JS glue the way the browser backend does: saves through
// the engine's atomic write into the IndexedDB-backed documents folder, opens links, fetches and
// plays a video. The browser tests call these functions through the page.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/storage/files.h"

extern "C" {
void flindle_web_persist_documents();
int flindle_web_open_url(const char* url);
int flindle_web_fetch_start(const char* url, unsigned maxBytes, double timeoutMs);
int flindle_web_fetch_state(int id);
int flindle_web_fetch_status(int id);
int flindle_web_fetch_size(int id);
void flindle_web_fetch_take(int id, std::uint8_t* buffer);
void flindle_web_fetch_cancel(int id);
int flindle_web_video_open(const char* path);
int flindle_web_video_state(int id);
int flindle_web_video_poll(int id, double positionMs, std::uint8_t* buffer, int capacity, void* info);
void flindle_web_video_rewind(int id);
void flindle_web_video_close(int id);
}

namespace {

// A string the page reads with UTF8ToString and then frees.
char* handOver(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

std::string recordPath() { return "/documents/savedData.txt"; }

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int probe_save(const char* text) {
  if (!engine::writeFileAtomically(recordPath(), text)) return 0;
  flindle_web_persist_documents();
  return 1;
}

EMSCRIPTEN_KEEPALIVE char* probe_load() {
  std::string content;
  if (!engine::readWholeFile(recordPath(), content)) content = "(none)";
  return handOver(content);
}

EMSCRIPTEN_KEEPALIVE int probe_open_url(const char* url) { return flindle_web_open_url(url); }

EMSCRIPTEN_KEEPALIVE int probe_fetch_start(const char* url, unsigned maxBytes, double timeoutMs) {
  return flindle_web_fetch_start(url, maxBytes, timeoutMs);
}
EMSCRIPTEN_KEEPALIVE int probe_fetch_state(int id) { return flindle_web_fetch_state(id); }
EMSCRIPTEN_KEEPALIVE void probe_fetch_cancel(int id) { flindle_web_fetch_cancel(id); }

// {"status":N,"body":"..."} of an answered request (the body as text).
EMSCRIPTEN_KEEPALIVE char* probe_fetch_take(int id) {
  int status = flindle_web_fetch_status(id);
  std::string body(static_cast<std::size_t>(flindle_web_fetch_size(id)), '\0');
  flindle_web_fetch_take(id, reinterpret_cast<std::uint8_t*>(body.data()));
  return handOver(std::to_string(status) + "\n" + body);
}

EMSCRIPTEN_KEEPALIVE int probe_video_open(const char* path) { return flindle_web_video_open(path); }
EMSCRIPTEN_KEEPALIVE int probe_video_state(int id) { return flindle_web_video_state(id); }
EMSCRIPTEN_KEEPALIVE void probe_video_rewind(int id) { flindle_web_video_rewind(id); }
EMSCRIPTEN_KEEPALIVE void probe_video_close(int id) { flindle_web_video_close(id); }

// "copied width height timeMs hash" for the picture at positionMs; the hash (FNV-1a over the
// bytes, cut to 48 bits so the page reads it exactly) tells two pictures apart.
EMSCRIPTEN_KEEPALIVE char* probe_video_poll(int id, double positionMs) {
  constexpr int kCapacity = 1920 * 1080 * 4;
  std::vector<std::uint8_t> pixels(kCapacity);
  struct {
    std::int32_t width;
    std::int32_t height;
    double timeMs;
  } info{};
  int copied = flindle_web_video_poll(id, positionMs, pixels.data(), kCapacity, &info);
  std::uint64_t hash = 14695981039346656037ull;
  if (copied)
    for (int i = 0; i < info.width * info.height * 4; ++i) hash = (hash ^ pixels[static_cast<std::size_t>(i)]) * 1099511628211ull;
  hash &= (1ull << 48) - 1;
  return handOver(std::to_string(copied) + " " + std::to_string(info.width) + " " + std::to_string(info.height) +
                  " " + std::to_string(info.timeMs) + " " + std::to_string(hash));
}

EMSCRIPTEN_KEEPALIVE char* flindle_web_dump() { return handOver("{\"probe\":true}"); }
}

int main() { return 0; }
