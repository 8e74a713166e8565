// The one symbol the HTTP module exports: a libcurl client the caller owns and deletes, reporting
// through the callback it is given.
#include "engine/backend/sdl/curl_http_client.h"

extern "C" __attribute__((visibility("default"))) engine::HttpClient* flindle_new_http_client(
    engine::HttpClient::Report* report) {
  return new engine::CurlHttpClient(std::move(*report));
}
