/*
 * Runs the engine's network layer against a loopback HTTPS server and checks what each request
 * reports, on which frame, and what it leaves on disk. Most tests go through a whole engine: a
 * request is queued, a step delivers its report to the listener, and the listener records it for
 * the checks. With waiting on, one step is enough however slow the server is; with it off, a test
 * must keep stepping until the reply has come. One test drives the curl client alone, where
 * reports are handed over under a lock instead of by frames.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/sdl/curl_http_client.h"
#include "engine/core/engine.h"
#include "engine/storage/files.h"
#include "tests/support/https_server.h"

namespace {

using testing_support::Certificate;
using testing_support::HttpsServer;
using testing_support::TempDir;

// An engine whose network points at a given server.
class NetworkedEngine {
 public:
  // With waitForReplies on, a step holds until the replies are in, so tests can count frames
  // exactly. With it off, the caller has to loop over step().
  NetworkedEngine(const std::string& server, const std::string& caFile, bool waitForReplies = true)
      : platform_(testing_support::deviceWithScreen(1024, 768), 1700000000),
        engine_(platform_, options(server, caFile, waitForReplies)) {}
  engine::Engine& engine() { return engine_; }
  engine::Network& network() { return engine_.network(); }
  std::string documentsFile(const std::string& name) const { return documents_.file(name); }
  const std::string& documents() const { return documents_.path(); }
  const engine::Lifetime& owner() const { return owner_; }

 private:
  // Called from the constructor's initializer list, so it may use only members declared before
  // engine_. An empty server means offline, and an empty caFile leaves only the system's CAs.
  engine::EngineOptions options(const std::string& server, const std::string& caFile, bool waitForReplies) {
    engine::EngineOptions o{resources_.path(), documents_.path(), {}, {}};
    o.network.server = server;
    o.network.caFile = caFile;
    o.network.waitForReplies = waitForReplies;
    return o;
  }
  // The order matters. The directories must exist before options() reads their paths, and because
  // members are destroyed in reverse, they are removed only after the engine is gone.
  TempDir resources_, documents_;
  engine::HeadlessPlatform platform_;
  engine::Engine engine_;
  engine::Lifetime owner_;
};

// The one report of a request and the frame it came on.
struct Report {
  std::optional<engine::NetworkEvent> event;
  std::uint64_t frame = 0;
  int count = 0;
  // The listener captures this Report and the engine by reference, so both must stay in place
  // until the report has come. A second report would overwrite the event, but the count would show
  // it.
  engine::NetworkListener listener(engine::Engine& engine) {
    return [this, &engine](const engine::NetworkEvent& e) {
      event = e;
      frame = engine.frameCount();
      ++count;
    };
  }
};

// Looks only at the directory itself, not below it, which is enough because the downloads are
// aimed straight into it.
std::vector<std::string> partialFiles(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().extension() == ".part") names.push_back(entry.path().filename().string());
  return names;
}

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so without the tools a test fails
    // with this message and not with confusing network errors.
    ASSERT_TRUE(server_.isRunning()) << "openssl and python3 are needed for the loopback server";
    server_.put("/pk/settings/kit.js", R"({"a":1})");
    server_.put("/pk/files/pic.png", std::string(3000, 'p'));
    // The sizes are chosen around the limits used below: the 3000-byte picture fits under 4000,
    // while the 5000 bytes of /big exceed both 4000 and 4096.
    server_.setRoutes({{"/error", {{"status", 500}, {"body", R"({"error":true})"}}},
                       {"/cut", {{"truncate", true}, {"body", "only half of it"}}},
                       {"/big", {{"body", std::string(5000, 'b')}}},
                       {"/hang", {{"hang", true}}}});
  }
  HttpsServer server_;
};

TEST_F(HttpTest, TextRequestsReportStatusAndBodyOnTheNextFrameWhateverTheLatency) {
  NetworkedEngine net(server_.address(), server_.caFile());
  struct Case {
    const char* path;
    long status;
    const char* body;
  };
  for (const Case& c : {Case{"/pk/settings/kit.js", 200, R"({"a":1})"}, Case{"/nothing-here", 404, nullptr},
                        Case{"/error", 500, R"({"error":true})"}}) {
    SCOPED_TRACE(c.path);
    Report report;
    std::uint64_t requestedAt = net.engine().frameCount();
    net.network().request(c.path, {}, report.listener(net.engine()), net.owner());
    net.engine().step();
    ASSERT_TRUE(report.event);
    EXPECT_EQ(report.frame, requestedAt + 1) << "the headless step waits for the reply";
    // isError speaks of the transfer, not of the HTTP status: a complete 404 or 500 reply is not
    // an error, so callers must check the status as well.
    EXPECT_FALSE(report.event->isError) << report.event->errorText;
    EXPECT_EQ(report.event->phase, "ended");
    EXPECT_EQ(report.event->status, c.status);
    // The 404 body is the server's own text, so it is left unchecked.
    if (c.body) {
      EXPECT_EQ(report.event->response, c.body);
    }
    EXPECT_EQ(net.network().inFlight(), 0u);
  }
}

TEST_F(HttpTest, ADownloadAppearsOnlyWholeAndAfterStatus200) {
  NetworkedEngine net(server_.address(), server_.caFile());
  struct Case {
    const char* path;
    bool isError;
    long status;
    bool stored;
  };
  // Neither field alone tells success. A missing file gives 404 with isError false, while /cut and
  // /big report status 200 with isError true, since the status had arrived before the body failed.
  // Only the first case may leave a file.
  for (const Case& c :
       {Case{"/pk/files/pic.png", false, 200, true}, Case{"/pk/files/missing.png", false, 404, false},
        Case{"/error", false, 500, false}, Case{"/cut", true, 200, false}, Case{"/big", true, 200, false}}) {
    SCOPED_TRACE(c.path);
    std::string target = net.documentsFile("target.png");
    // Each case starts without a target; otherwise the picture stored by the first case would look
    // like a file written by the later ones.
    std::filesystem::remove(target);
    Report report;
    net.network().download(c.path, target, {.maxBytes = 4000, .timeoutMs = 10000}, report.listener(net.engine()),
                           net.owner());
    net.engine().step();
    ASSERT_TRUE(report.event);
    EXPECT_EQ(report.event->isError, c.isError) << report.event->errorText;
    EXPECT_EQ(report.event->status, c.status);
    EXPECT_EQ(engine::fileExists(target), c.stored);
    if (c.stored) {
      std::string content;
      ASSERT_TRUE(engine::readWholeFile(target, content));
      EXPECT_EQ(content, std::string(3000, 'p'));
      // For a download, the response holds the path of the stored file, not its content.
      EXPECT_EQ(report.event->response, target);
    }
    EXPECT_TRUE(partialFiles(net.documents()).empty()) << "no partial file is left behind";
  }
}

TEST_F(HttpTest, ATextBodyOverItsLimitFails) {
  NetworkedEngine net(server_.address(), server_.caFile());
  Report report;
  net.network().request("/big", {.maxBytes = 4096, .timeoutMs = 10000}, report.listener(net.engine()), net.owner());
  net.engine().step();
  ASSERT_TRUE(report.event);
  EXPECT_TRUE(report.event->isError);
}

// The client on its own: each report is awaited as it comes, whatever the latency.
class ReportedTransfers {
 public:
  // The client may call this from its worker thread, so the list is touched only under the mutex.
  engine::HttpClient::Report report() {
    return [this](std::uint64_t id, engine::NetworkEvent event) {
      std::lock_guard<std::mutex> lock(mutex_);
      events_.emplace_back(id, std::move(event));
      changed_.notify_all();
    };
  }
  // Reports are numbered from 1. The condition is tested before waiting, so a report that came
  // earlier is not missed. The result is a copy made under the lock, because a later report may
  // move the vector's elements.
  std::pair<std::uint64_t, engine::NetworkEvent> awaitReport(size_t number) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return events_.size() >= number; });
    return events_[number - 1];
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::uint64_t, engine::NetworkEvent>> events_;
};

TEST_F(HttpTest, TheClientsWorkerRunsOnlyWhileATransferIsInFlight) {
  // Declared before the client, so it is destroyed after it; the client's callback points into
  // this object.
  ReportedTransfers reports;
  engine::CurlHttpClient client(reports.report());
  EXPECT_FALSE(client.isWorking()) << "no worker before the first request";
  for (std::uint64_t id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    engine::HttpTransfer transfer;
    transfer.id = id;
    transfer.url = server_.address() + "/pk/settings/kit.js";
    transfer.caFile = server_.caFile();
    client.submit(transfer);
    EXPECT_TRUE(client.isWorking());
    // Ids run from 1 with one transfer at a time, so the id is also the number of the report to
    // wait for.
    auto [reported, event] = reports.awaitReport(static_cast<size_t>(id));
    EXPECT_EQ(reported, id);
    EXPECT_EQ(event.status, 200) << event.errorText;
    EXPECT_EQ(event.response, R"({"a":1})");
    EXPECT_FALSE(client.isWorking()) << "the worker ends with its last report";
    client.cancel(id);  // nothing in flight: no worker starts for it
    EXPECT_FALSE(client.isWorking());
  }
}

// Searches the process's own memory map as Linux lists it. If the list cannot be opened, the loop
// ends at once and the answer is false.
bool httpModuleIsLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libflindle_http.so") != std::string::npos) return true;
  return false;
}

// libcurl and its TLS libraries come with the HTTP module, which the platform's client opens and
// closes: held while a request is in flight, gone once the last one is delivered. A request made
// by a listener keeps the same client.
TEST_F(HttpTest, TheHttpModuleIsLoadedOnlyWhileRequestsAreInFlight) {
  NetworkedEngine net(server_.address(), server_.caFile(), /*waitForReplies=*/false);
  // The later checks mean something only if the module is absent at the start.
  ASSERT_FALSE(httpModuleIsLoaded());
  // The second round shows that the module can be loaded again after it has been closed.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Report first, second;
    net.network().request(
        "/pk/settings/kit.js", {},
        [&](const engine::NetworkEvent& event) {
          first.event = event;
          // The first request is being delivered and no other is in flight, so this is the moment
          // when the client could be dropped too early, just before the listener asks for more.
          EXPECT_TRUE(net.network().holdsClient());
          net.network().request("/pk/settings/kit.js", {}, second.listener(net.engine()), net.owner());
        },
        net.owner());
    EXPECT_TRUE(net.network().holdsClient());
    EXPECT_TRUE(httpModuleIsLoaded());
    // Waits for the second reply, because the client may go only after that one. The loop also
    // keeps both Reports alive until their listeners have run.
    while (!second.event) {
      net.engine().step();
      std::this_thread::yield();
    }
    EXPECT_EQ(first.event->status, 200) << first.event->errorText;
    EXPECT_EQ(second.event->status, 200) << second.event->errorText;
    EXPECT_FALSE(net.network().holdsClient());
    EXPECT_FALSE(httpModuleIsLoaded());
  }
}

TEST(HttpFailureTest, UnverifiedRefusedSilentAndOfflineServersAllFail) {
  HttpsServer untrusted(Certificate::SignedByAnotherCA);
  HttpsServer hanging;
  ASSERT_TRUE(untrusted.isRunning() && hanging.isRunning());
  // A real page is served here, so if the certificate were accepted, the request would succeed and
  // the test would notice.
  untrusted.put("/x", "served");
  hanging.setRoutes({{"/x", {{"hang", true}}}});
  struct Case {
    const char* name;
    std::string server, caFile;
  };
  const Case cases[] = {
      {"certificate from a CA nobody trusts", untrusted.address(), untrusted.caFile()},
      {"trusted certificate, but the system's CAs only", hanging.address(), ""},
      {"connection refused", "https://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort()),
       hanging.caFile()},
      {"accepts and never answers", hanging.address(), hanging.caFile()},
      {"plain http is not allowed", "http://127.0.0.1:" + std::to_string(hanging.port()), hanging.caFile()},
      {"offline", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case gives an empty documents directory, so no file can carry over
    // from the case before.
    NetworkedEngine net(c.server, c.caFile);
    Report text, file;
    // The short time-out bounds the server that never answers; both requests are then over within
    // the single step below.
    net.network().request("/x", {.maxBytes = 1024, .timeoutMs = 800}, text.listener(net.engine()), net.owner());
    net.network().download("/x", net.documentsFile("x"), {.maxBytes = 1024, .timeoutMs = 800},
                           file.listener(net.engine()), net.owner());
    net.engine().step();
    ASSERT_TRUE(text.event && file.event);
    EXPECT_TRUE(text.event->isError);
    EXPECT_TRUE(file.event->isError);
    EXPECT_FALSE(engine::fileExists(net.documentsFile("x")));
    EXPECT_TRUE(partialFiles(net.documents()).empty());
  }
}

TEST(HttpOfflineTest, AnOfflineNetworkNeverStartsAWorkerAndStillReportsOnce) {
  NetworkedEngine net("", "");
  EXPECT_TRUE(net.network().isOffline());
  Report report;
  net.network().request("/pk/settings/kit.js", {}, report.listener(net.engine()), net.owner());
  // Steps well past the first frame, so a repeated report would raise the count. Frame 1 shows
  // that the failure arrives with the next step, as a real reply would, and not from inside
  // request().
  for (int i = 0; i < 5; ++i) net.engine().step();
  EXPECT_EQ(report.count, 1);
  EXPECT_EQ(report.frame, 1u);
}

TEST_F(HttpTest, CancelledRequestsAndRequestsOfAGoneOwnerNeverReport) {
  // The window's way: nothing waits, reports come when they have finished.
  NetworkedEngine net(server_.address(), server_.caFile(), /*waitForReplies=*/false);
  Report cancelled, orphaned, kept;
  // Held by pointer so that this owner can end while its request is still in flight.
  auto owner = std::make_unique<engine::Lifetime>();
  engine::RequestId hang =
      net.network().download("/hang", net.documentsFile("h"), {.maxBytes = 1024, .timeoutMs = 10000},
                             cancelled.listener(net.engine()), net.owner());
  net.network().request("/pk/settings/kit.js", {}, orphaned.listener(net.engine()), *owner);
  net.network().request("/pk/settings/kit.js", {}, kept.listener(net.engine()), net.owner());
  owner.reset();
  net.network().cancel(hang);
  // Three requests were started and two still count, so the cancel and the owner's end do not both
  // take their request off at once.
  EXPECT_EQ(net.network().inFlight(), 2u);
  // Each transfer ends by its own time-out, so the answer always comes: wait for it, not for a clock.
  while (!kept.event) {
    net.engine().step();
    std::this_thread::yield();
  }
  ASSERT_TRUE(kept.event);
  EXPECT_EQ(kept.event->status, 200);
  EXPECT_EQ(cancelled.count, 0);
  EXPECT_EQ(orphaned.count, 0);
  EXPECT_FALSE(engine::fileExists(net.documentsFile("h")));
  EXPECT_TRUE(partialFiles(net.documents()).empty()) << "a cancelled download leaves nothing";
}

}  // namespace
