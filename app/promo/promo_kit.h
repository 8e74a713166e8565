#pragma once
// The promotion kit: at launch it fetches this edition's settings document from the maker's
// server, downloads the files it lists for this device's image set, keeps a copy for launches
// without network, adopts this store's record as `settings`, and calls start-up back once, never
// before the minimum time and never more than the time-out after `init`.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/lifetime.h"
#include "engine/core/engine.h"
#include "engine/storage/json.h"

namespace flindle {

class PromoKit {
 public:
  static constexpr double kTimeoutMs = 10000;
  static constexpr std::size_t kMaxDocumentBytes = 1u << 20;
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  static constexpr const char* kStoredFile = "promokitSettings.txt";
  static constexpr const char* kShippedFile = "promokitDefaults.txt";

  // appStore names the record this build adopts; timeoutMs bounds the whole synchronisation.
  PromoKit(engine::Engine& engine, std::string appStore, double timeoutMs = kTimeoutMs);

  // Only the first call has any effect; later calls never call their callback.
  void init(const std::string& key, std::function<void()> callback, double minTime = 0);
  // The adopted record of this store, absent until the synchronisation has finished (and when no
  // document at all could be found).
  const std::optional<engine::Json>& settings() const { return settings_; }
  bool isRunning() const { return initialised_ && running_; }

  // A promotion picture: "<promokit>" takes fileName from the documents directory, any other path
  // is a resource prefix. An empty group when there is no picture.
  std::shared_ptr<engine::DisplayObject> getImage(const std::string& fileName, const std::string& path, float width,
                                                  float height);
  // One option by weighted chance; writes the normalised weightings into the options. Null for an
  // empty list.
  engine::Json selectWeightedOption(engine::Json& options);

  // The synchronisation's inner steps.
  void synchFiles();
  void promoKitcompleteFileSynch(bool success);

  double minTime = 0;
  double startTime = 0;

 private:
  void onSettings(const engine::NetworkEvent& event);
  void onDownload(const engine::NetworkEvent& event, const std::string& fileName);
  bool hasUsableRecord(const engine::Json& document) const;
  bool adoptStored();
  bool adoptShipped();
  void drawTestGroups(engine::Json& document);
  void mendLinks();
  engine::RequestLimits limits(std::size_t maxBytes) const;

  engine::Engine& engine_;
  std::string appStore_;
  double timeoutMs_;
  std::string key_;
  engine::Json document_ = engine::Json::object();
  std::size_t fileIndex_ = 0;
  bool running_ = true;
  bool initialised_ = false;
  std::function<void()> initializeCallback_;
  engine::RequestId request_ = 0;
  std::optional<engine::Json> settings_;
  engine::Lifetime lifetime_;
};

}  // namespace flindle
