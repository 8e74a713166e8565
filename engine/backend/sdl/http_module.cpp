/*
 * Loads the HTTP client from a shared module at run time and wraps it, so that the client and its
 * hold on the module are released together.
 */
#include "engine/backend/sdl/http_module.h"

#include <dlfcn.h>

#include "engine/backend/sdl/program_module.h"

namespace engine {
namespace {

// The module's client, and the module held open for as long as that client lives.
class ModuleHttpClient : public HttpClient {
 public:
  ModuleHttpClient(void* module, HttpClient* client) : module_(module), client_(client) {}
  ~ModuleHttpClient() override {
    client_.reset();  // its code lives in the module
    dlclose(module_);
  }
  ModuleHttpClient(const ModuleHttpClient&) = delete;
  ModuleHttpClient& operator=(const ModuleHttpClient&) = delete;

  void submit(HttpTransfer transfer) override { client_->submit(std::move(transfer)); }
  void cancel(std::uint64_t id) override { client_->cancel(id); }
  bool isIdle() const override { return client_->isIdle(); }

 private:
  void* module_;
  std::unique_ptr<HttpClient> client_;
};

}  // namespace

std::unique_ptr<HttpClient> newModuleHttpClient(HttpClient::Report report) {
  void* module = openProgramModule("libflindle_http.so");
  if (!module) return nullptr;
  using MakeClient = HttpClient* (*)(HttpClient::Report*);
  // dlsym looks the function up by its plain name and the cast checks nothing, so MakeClient must
  // match the signature of the extern "C" function in the module.
  auto make = reinterpret_cast<MakeClient>(dlsym(module, "flindle_new_http_client"));
  // The module's function moves the callback out of report, which is spent after this call.
  HttpClient* client = make ? make(&report) : nullptr;
  if (!client) {
    dlclose(module);
    return nullptr;
  }
  return std::make_unique<ModuleHttpClient>(module, client);
}

}  // namespace engine
