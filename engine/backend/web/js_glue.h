#pragma once
// The page's JavaScript that the web backend calls (js/library_*.js). Only this backend includes it.
#include <cstdint>

extern "C" {
// library_documents.js
void flindle_web_persist_documents();
// library_links.js: 1 when the link was handed to the browser
int flindle_web_open_url(const char* url);
// library_fetch.js
int flindle_web_fetch_start(const char* url, unsigned maxBytes, double timeoutMs);
int flindle_web_fetch_state(int id);
int flindle_web_fetch_status(int id);
int flindle_web_fetch_reason(int id);
int flindle_web_fetch_size(int id);
void flindle_web_fetch_take(int id, std::uint8_t* buffer);
void flindle_web_fetch_cancel(int id);
// library_video.js
int flindle_web_video_open(const char* path);
int flindle_web_video_state(int id);
void flindle_web_video_size(int id, std::int32_t* widthHeight);
int flindle_web_video_poll(int id, double positionMs, std::uint8_t* buffer, int capacity, void* info);
void flindle_web_video_rewind(int id);
void flindle_web_video_close(int id);
}
