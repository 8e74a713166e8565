#pragma once
// libcurl and its TLS and authentication libraries are needed only while a request is in flight,
// so the HTTP client is a module of its own (libflindle_http.so). Each client made here opens it
// and closes it when destroyed; the Network keeps its client only while requests are in flight,
// so the libraries leave the process between requests (OpenSSL pins itself and stays).
#include <memory>

#include "engine/net/http_client.h"

namespace engine {

// Null when the module cannot be opened: the Network then reports its requests as failed.
std::unique_ptr<HttpClient> newModuleHttpClient(HttpClient::Report report);

}  // namespace engine
