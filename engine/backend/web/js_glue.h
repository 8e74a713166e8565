#pragma once
// The page's JavaScript that the web backend calls (js/library_*.js). Only this backend includes it.
#include <cstdint>

extern "C" {
// library_documents.js
void flindle_web_persist_documents();
// 1 when a file another tab replaced is queued: sizes gets the byte sizes of its path and of what
// IndexedDB held of it when this tab last read it; take copies both out and forgets it.
int flindle_web_replaced_document_sizes(std::int32_t* sizes);
void flindle_web_take_replaced_document(char* path, std::uint8_t* synced);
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
// library_page_life.js: callback(userData, hidden) on every change of the page's visibility;
// callback(userData) on the browser's back gesture, answered (in a later frame) with whether the
// game used it: unused, the browser goes back.
void flindle_web_watch_page_life(void (*callback)(void*, int), void* userData);
void flindle_web_watch_back_gesture(void (*callback)(void*), void* userData);
void flindle_web_back_answered(int used);
// library_video.js
int flindle_web_video_open(const char* path);
int flindle_web_video_state(int id);
void flindle_web_video_size(int id, std::int32_t* widthHeight);
int flindle_web_video_poll(int id, double positionMs, std::uint8_t* buffer, int capacity, void* info);
void flindle_web_video_rewind(int id);
void flindle_web_video_close(int id);
}
