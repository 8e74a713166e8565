/*
 * Runs the launch synchronisation as a chain of callbacks: init requests the settings, onSettings
 * checks them, then synchFiles and onDownload take turns until the file list is done. Success,
 * failure and time-out all end in promoKitcompleteFileSynch, which clears running_ and so acts
 * once; the steps before it test that flag and stop. Success adopts and stores the fetched
 * document, failure falls back to the stored one and then to the shipped one. getImage and
 * selectWeightedOption serve the promotion button afterwards.
 */
#include "app/promo/promo_kit.h"

#include <algorithm>

#include "app/promo/promo_file_names.h"
#include "engine/storage/files.h"

namespace flindle {
namespace {

std::string text(const engine::Json& object, const char* member) {
  auto it = object.find(member);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The type test comes in as a member pointer, so one helper checks for arrays and objects alike; a
// missing member fails.
bool isMember(const engine::Json& object, const char* member, bool (engine::Json::*is)() const noexcept) {
  auto it = object.find(member);
  return it != object.end() && ((*it).*is)();
}

}  // namespace

PromoKit::PromoKit(engine::Engine& engine, std::string appStore, double timeoutMs)
    : engine_(engine), appStore_(std::move(appStore)), timeoutMs_(timeoutMs) {}

void PromoKit::init(const std::string& key, std::function<void()> callback, double minimumTime) {
  if (initialised_) return;
  initialised_ = true;
  initializeCallback_ = std::move(callback);
  minTime = minimumTime;
  startTime = engine_.nowMs();

  if (key.empty()) {
    engine_.alerts().show({"WARNING", "No Key Set for PromoKit!", {"OK"}, nullptr});
    promoKitcompleteFileSynch(false);
  } else {
    key_ = key;
    if (key_ == "none") {
      promoKitcompleteFileSynch(false);
    } else {
      request_ = engine_.network().request(
          "/pk/settings/" + key_ + ".js", limits(kMaxDocumentBytes),
          [this](const engine::NetworkEvent& event) { onSettings(event); }, lifetime_);
    }
  }
  // Started on every path, even when the synchronisation has already ended above; it then finds
  // running_ false and does nothing.
  engine_.timers().after(
      timeoutMs_, [this] { promoKitcompleteFileSynch(false); }, lifetime_);
}

engine::RequestLimits PromoKit::limits(std::size_t maxBytes) const {
  // A request never outlives the synchronisation's own time-out.
  double left = timeoutMs_ - (engine_.nowMs() - startTime);
  // With a time-out of 10000 and 4000 already gone, a request gets 6000. The floor of 1 keeps the
  // limit positive when the time has just run out.
  return {.maxBytes = maxBytes, .timeoutMs = std::max(1.0, left)};
}

// Fetched, stored and shipped documents all pass through here before they are adopted. synchFiles
// indexes "files" without a check of its own and relies on this one.
bool PromoKit::hasUsableRecord(const engine::Json& document) const {
  auto record = document.find(appStore_);
  if (record == document.end() || !record->is_object()) return false;
  auto promos = record->find("mainmenuPromo");
  return isMember(*record, "files", &engine::Json::is_array) && isMember(*record, "links", &engine::Json::is_object) &&
         isMember(*record, "testGroups", &engine::Json::is_object) && promos != record->end() && promos->is_array() &&
         !promos->empty();
}

void PromoKit::onSettings(const engine::NetworkEvent& event) {
  request_ = 0;
  if (!running_) return;
  if (event.isError) return promoKitcompleteFileSynch(false);
  if (event.phase != "ended") return;
  fileIndex_ = 0;
  // An error page is never adopted, even when it is JSON, nor a document this build cannot use.
  if (event.status < 200 || event.status > 299) return promoKitcompleteFileSynch(false);
  auto document = engine::parseJsonObject(event.response);
  if (!document || !hasUsableRecord(*document)) return promoKitcompleteFileSynch(false);
  document_ = std::move(*document);
  synchFiles();
}

// Starts at most one download per call and returns; onDownload moves fileIndex_ on and comes back
// here. Entries that need no download are passed over within the loop, so an empty list, or one
// already on disk, completes at once.
void PromoKit::synchFiles() {
  if (!running_) return;
  const std::string suffix = engine_.area().imageSuffix();
  const engine::Json& files = document_[appStore_]["files"];
  while (fileIndex_ < files.size()) {
    const engine::Json& entry = files[fileIndex_];
    std::string name = entry.is_object() ? text(entry, "fileName") : std::string();
    // The name test comes first: it turns down names with directory parts before a path is built
    // from them, and the empty name of an entry that is no object, so text() is not asked to
    // search one.
    bool wanted = isSynchronisableFileName(name) && !engine::fileExists(engine_.documents().path(name)) &&
                  !(text(entry, "type") == "image" && text(entry, "suffix") != suffix);
    if (!wanted) {
      ++fileIndex_;
      continue;
    }
    request_ = engine_.network().download(
        "/pk/files/" + name, engine_.documents().path(name), limits(kMaxFileBytes),
        [this, name](const engine::NetworkEvent& event) { onDownload(event, name); }, lifetime_);
    return;
  }
  promoKitcompleteFileSynch(true);
}

void PromoKit::onDownload(const engine::NetworkEvent& event, const std::string& fileName) {
  request_ = 0;
  if (!running_) return;
  if (event.isError) return promoKitcompleteFileSynch(false);
  if (event.phase != "ended") return;
  if (event.status != 200) return promoKitcompleteFileSynch(false);
  if (!engine::fileExists(engine_.documents().path(fileName))) return;  // the time-out ends it
  ++fileIndex_;
  // Goes on from a timer, so the next request starts after this event's handler has returned.
  engine_.timers().after(
      1, [this] { synchFiles(); }, lifetime_);
}

void PromoKit::promoKitcompleteFileSynch(bool success) {
  if (!running_) return;
  running_ = false;
  if (request_) engine_.network().cancel(request_);
  request_ = 0;

  if (success) {
    // Drawing and mending come before the write, so the stored copy holds the drawn test groups
    // and a later launch without network keeps them.
    drawTestGroups(document_);
    mendLinks();
    engine_.documents().write(kStoredFile, engine::encodeJson(document_));
    settings_ = document_[appStore_];
  } else {
    // Drops a fetched document whose files did not all arrive; it is not adopted even in part.
    document_ = engine::Json::object();
    if (!adoptStored() && !adoptShipped()) settings_.reset();
  }

  double elapsed = engine_.nowMs() - startTime;
  // Moved out and cleared before it is used, so the callback can be handed on only once.
  auto callback = std::move(initializeCallback_);
  initializeCallback_ = nullptr;
  if (!callback) return;
  // With a minimum of 3000 and 1200 elapsed the callback waits another 1800. With both at 0 the
  // test fails and a timer of 0 is set, so the callback does not run inside init.
  if (minTime < elapsed)
    callback();
  else
    engine_.timers().after(minTime - elapsed, std::move(callback), lifetime_);
}

// The last adopted document, its test groups as they were drawn then.
bool PromoKit::adoptStored() {
  std::string content;
  if (!engine_.documents().read(kStoredFile, content, kMaxDocumentBytes)) return false;
  auto document = engine::parseJsonObject(content);
  if (!document || !hasUsableRecord(*document)) return false;
  document_ = std::move(*document);
  mendLinks();
  settings_ = document_[appStore_];
  return true;
}

bool PromoKit::adoptShipped() {
  std::string content;
  if (!engine_.resources().read(kShippedFile, content, kMaxDocumentBytes)) return false;
  auto document = engine::parseJsonObject(content);
  if (!document || !hasUsableRecord(*document)) return false;
  document_ = std::move(*document);
  drawTestGroups(document_);
  // Stored with its groups drawn, so the next launch that falls back finds them through
  // adoptStored instead of drawing anew. No mending is needed, as this is the document mendLinks
  // takes its values from.
  engine_.documents().write(kStoredFile, engine::encodeJson(document_));
  settings_ = document_[appStore_];
  return true;
}

// A links member whose type differs from the shipped document's member of that name (a number
// or a list where a link text belongs) takes the shipped value; the others stay as they came.
void PromoKit::mendLinks() {
  auto record = document_.find(appStore_);
  if (record == document_.end() || !record->is_object()) return;
  auto links = record->find("links");
  if (links == record->end() || !links->is_object()) return;
  std::string content;
  if (!engine_.resources().read(kShippedFile, content, kMaxDocumentBytes)) return;
  auto shipped = engine::parseJsonObject(content);
  if (!shipped) return;
  auto shippedRecord = shipped->find(appStore_);
  if (shippedRecord == shipped->end() || !shippedRecord->is_object()) return;
  auto shippedLinks = shippedRecord->find("links");
  if (shippedLinks == shippedRecord->end() || !shippedLinks->is_object()) return;
  for (auto& [name, value] : links->items()) {
    auto fallback = shippedLinks->find(name);
    if (fallback != shippedLinks->end() && fallback->type() != value.type()) value = *fallback;
  }
}

void PromoKit::drawTestGroups(engine::Json& document) {
  auto record = document.find(appStore_);
  if (record == document.end() || !record->is_object()) return;
  auto groups = record->find("testGroups");
  if (groups == record->end() || !groups->is_object()) return;
  // Only a value of -1 is drawn; a number put in its place is left alone by later calls.
  for (auto& [name, value] : groups->items())
    if (value.is_number() && value.get<double>() == -1) value = engine_.random().unit();
}

std::shared_ptr<engine::DisplayObject> PromoKit::getImage(const std::string& fileName, const std::string& path,
                                                          float width, float height) {
  engine::Display& display = engine_.display();
  const std::string suffix = engine_.area().imageSuffix();
  if (path == "<promokit>") {
    if (isSynchronisableFileName(fileName)) {
      // The file for this device's image set is preferred to the plain one. Either way the image
      // is created under the plain fileName, with the path of the file that was found.
      for (const std::string& name : {engine::withImageSuffix(fileName, suffix), fileName}) {
        if (!engine::fileExists(engine_.documents().path(name))) continue;
        auto image = std::make_shared<engine::Image>(fileName, engine_.documents().path(name), width, height);
        display.root().insert(image);
        return image;
      }
    }
  } else if (!engine_.resources().findImage(path + fileName, suffix).empty()) {
    return display.newImage(nullptr, path + fileName, width, height);
  }
  // A group instead of null lets the caller set position and alpha unchecked; PromoButton tells it
  // from a picture by its kind.
  return display.newGroup();
}

engine::Json PromoKit::selectWeightedOption(engine::Json& options) {
  if (!options.is_array() || options.empty()) return nullptr;
  // A single option comes back as it is, without a weighting written or a number drawn.
  if (options.size() == 1) return options[0];
  const double n = static_cast<double>(options.size());
  double sum = 0;
  for (engine::Json& option : options) {
    if (!option.is_object()) option = engine::Json::object();
    auto weighting = option.find("weighting");
    bool usable = weighting != option.end() && weighting->is_number() && weighting->get<double>() > 0;
    // A missing, zero or negative weighting counts as 1/n before the scaling: of two options, one
    // with 2 and one with none, the sum is 2.5 and the shares become 0.8 and 0.2.
    if (!usable) option["weighting"] = 1 / n;
    sum += option["weighting"].get<double>();
  }
  if (sum != 1)
    for (engine::Json& option : options) option["weighting"] = option["weighting"].get<double>() / sum;
  engine_.random().seed(static_cast<std::uint32_t>(engine_.wallClockSeconds()));
  double r = engine_.random().unit();
  double running = 0;
  for (const engine::Json& option : options) {
    running += option["weighting"].get<double>();
    // Shares of 0.75 and 0.25 with a draw of 0.8: the first running sum, 0.75, is passed over and
    // the second, 1, takes it.
    if (r < running) return option;
  }
  // Rounding can leave the last running sum just under 1; a draw above it falls to the last
  // option.
  return options.back();
}

}  // namespace flindle
