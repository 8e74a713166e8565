/*
 * Runs the promotion kit on a headless engine against a loopback HTTPS server and checks which
 * files it fetches, which document it ends up with and when it calls back. A test serves or stores
 * a document, starts a Launch, calls init, moves the engine's clock on with runMs, and then reads
 * the kit's settings, the documents folder and the server's request log. The fixture owns the
 * server and the two folders, so several launches in one test share what was stored. Each document
 * carries a marker that tells the server's, the stored and the shipped copy apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/promo/promo_file_names.h"
#include "app/promo/promo_kit.h"
#include "app/root/startup.h"
#include "app/runner/run_options.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/storage/files.h"
#include "tests/support/app_fixture.h"
#include "tests/support/https_server.h"

namespace {

using engine::Json;
using flindle::PromoKit;
using testing_support::Certificate;
using testing_support::HttpsServer;
using testing_support::TempDir;

// The route the kit asks for when its key is flindle-free, the default of Launch::init. The key is
// part of the path, so the two have to change together.
const char* const kSettingsPath = "/pk/settings/flindle-free.js";

// The result of the read is dropped: a file that cannot be read shows up as a text mismatch in the
// caller's check, not as an error here.
std::string readText(const std::string& path) {
  std::string text;
  engine::readWholeFile(path, text);
  return text;
}

// The weighting member is left out altogether when it is null, so a test can tell an option
// without a weighting from one whose weighting is 0.
Json option(const std::string& tracking, Json weighting = nullptr) {
  Json o = {{"promoURL", "https://example.org/" + tracking},
            {"trackingID", tracking},
            {"fileName", "p.png"},
            {"path", "<promokit>"},
            {"width", 100},
            {"height", 50},
            {"x", 60},
            {"y", 30}};
  if (!weighting.is_null()) o["weighting"] = weighting;
  return o;
}

// The marker becomes the trackingID of the single promotion, which is where Launch::adoptedMarker
// looks for it. Of the test groups, the kit replaces -1 by a draw from 0 up to but not including
// 1, while 0.25 is a value it has to leave alone.
Json storeRecord(Json files, const std::string& marker) {
  return {
      {"files", std::move(files)},
      {"links", {{"rateThisAppURL", "https://example.org/rate/" + marker}, {"privacyPolicy", "https://example.org/p"}}},
      {"mainmenuPromo", Json::array({option(marker)})},
      {"testGroups", {{"drawn", -1}, {"fixed", 0.25}}}};
}

// The kits here are built for Google Play. The iTunes record has the marker "other", so adopting
// the wrong store's record would show, and so would storing one record instead of the whole
// document.
Json documentFor(Json files, const std::string& marker = "server") {
  return {{"Google Play", storeRecord(std::move(files), marker)}, {"iTunes", storeRecord(Json::array(), "other")}};
}

// The suffix names the image set an image entry belongs to; on this screen entries with "@2x" are
// fetched. Entries of type sound are fetched with the suffix left empty.
Json fileEntry(const std::string& name, const std::string& type = "image", const std::string& suffix = "") {
  return {{"fileName", name}, {"type", type}, {"suffix", suffix}};
}

// One launch: an engine on the headless machine (a 1024 x 768 screen, so the "@2x" image set)
// with documents and resources folders that outlive it, and a kit on it.
class Launch {
 public:
  // timeoutMs limits how long the kit waits for a synchronisation. Tests with routes that hang
  // shorten it, so that the limit falls within the time they run.
  Launch(const TempDir& documents, const TempDir& resources, const std::string& server, const std::string& caFile,
         double timeoutMs = PromoKit::kTimeoutMs, bool waitForReplies = true)
      : platform_(testing_support::deviceWithScreen(1024, 768), 1700000000),
        engine_(platform_, options(documents, resources, server, caFile, waitForReplies)),
        kit_(engine_, "Google Play", timeoutMs) {}

  engine::Engine& engine() { return engine_; }
  PromoKit& kit() { return kit_; }
  int calls = 0;
  // Stays -1 until the first callback, so a check for a lowest time also fails when no callback
  // came.
  double calledAtMs = -1;
  // The callback holds a pointer to this Launch, so the object must stay where it is for as long
  // as the kit can call back.
  void init(double minTime, const std::string& key = "flindle-free") {
    kit_.init(
        key,
        [this] {
          ++calls;
          calledAtMs = engine_.nowMs();
        },
        minTime);
  }
  // Steps whole frames, so the clock can stop a little past the target. The small allowance keeps
  // rounding in the summed frame times from costing one frame more.
  void runMs(double ms) {
    double target = engine_.nowMs() + ms;
    while (engine_.nowMs() + 1e-6 < target) engine_.step();
  }
  // An empty string means that no document has been adopted yet. The kit's settings are the record
  // of its own store, not the whole document, so mainmenuPromo is read without a store name before
  // it.
  std::string adoptedMarker() const {
    if (!kit_.settings()) return "";
    return (*kit_.settings())["mainmenuPromo"][0]["trackingID"].get<std::string>();
  }

 private:
  // Static because the constructor calls it in its initialiser list, before the engine and the kit
  // exist.
  static engine::EngineOptions options(const TempDir& documents, const TempDir& resources, const std::string& server,
                                       const std::string& caFile, bool waitForReplies) {
    // The resources folder comes first here although the parameters start with the documents
    // folder. Swapped, the kit would look for the shipped defaults in the wrong place.
    engine::EngineOptions o{resources.path(), documents.path(), {}, {}};
    o.network = {server, caFile, waitForReplies};
    return o;
  }
  // Members are built in the order they are declared: the engine needs the platform and the kit
  // needs the engine. They are destroyed the other way round, so this order has to stay.
  engine::HeadlessPlatform platform_;
  engine::Engine engine_;
  PromoKit kit_;
};

// Each test gets a server and folders of its own, while the launches within one test share them.
// That is how a later launch finds what an earlier one stored.
class PromoKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a machine without these tools
    // gives this one message and not a row of misleading ones.
    ASSERT_TRUE(server_.isRunning()) << "openssl and python3 are needed for the loopback server";
    // The last document the kit can fall back to. Seeing the marker "shipped" later means that
    // neither the server nor the documents folder supplied one.
    std::ofstream(resources_.file("promokitDefaults.txt")) << documentFor(Json::array(), "shipped").dump();
  }
  void serve(const Json& document) const { server_.put(kSettingsPath, document.dump()); }
  // Leaves the file an earlier successful launch would have left, so a fallback to it shows as
  // "stored" and not as "shipped".
  void storePrevious() const {
    std::ofstream(documents_.file("promokitSettings.txt")) << documentFor(Json::array(), "stored").dump();
  }
  std::unique_ptr<Launch> launch(double timeoutMs = PromoKit::kTimeoutMs) {
    return std::make_unique<Launch>(documents_, resources_, server_.address(), server_.caFile(), timeoutMs);
  }

  HttpsServer server_;
  TempDir documents_, resources_;
};

TEST_F(PromoKitTest, ASuccessfulSynchFetchesThisImageSetAndOtherFilesThenStoresAndAdoptsTheDocument) {
  // The three pictures are one image in three sets, and just the "@2x" one belongs to this screen.
  // The sound has no suffix and is wanted all the same, so two of the four files should be
  // fetched.
  Json files = Json::array({fileEntry("pic.png", "image", ""), fileEntry("pic@2x.png", "image", "@2x"),
                            fileEntry("pic@4x.png", "image", "@4x"), fileEntry("jingle.mp3", "sound")});
  serve(documentFor(files));
  for (const char* name : {"pic.png", "pic@2x.png", "pic@4x.png", "jingle.mp3"})
    server_.put(std::string("/pk/files/") + name, std::string("content of ") + name);

  auto run = launch();
  run->init(1100);
  // 1000 ms is short of the minimum of 1100 ms, so the work can be done while the callback is
  // still held back. The next 200 ms take the clock past it.
  run->runMs(1000);
  EXPECT_FALSE(run->kit().isRunning()) << "the synchronisation has finished well before the minimum time";
  EXPECT_EQ(run->calls, 0) << "but the callback waits for the minimum time";
  run->runMs(200);
  EXPECT_EQ(run->calls, 1);
  // The callback belongs to the first frame at or after 1100 ms. The two checks allow exactly one
  // frame for it, with a little room for rounding below.
  EXPECT_GE(run->calledAtMs, 1100 - 1e-6);
  EXPECT_LT(run->calledAtMs, 1100 + engine::Engine::kFrameMs);

  // The log has one path per line in the order of arrival. Comparing the whole text proves both
  // the order, settings first, and that nothing else was asked for.
  EXPECT_EQ(server_.requests(), std::string(kSettingsPath) + "\n/pk/files/pic@2x.png\n/pk/files/jingle.mp3\n");
  EXPECT_EQ(readText(documents_.file("pic@2x.png")), "content of pic@2x.png");
  EXPECT_EQ(readText(documents_.file("jingle.mp3")), "content of jingle.mp3");
  EXPECT_FALSE(engine::fileExists(documents_.file("pic.png")));
  EXPECT_FALSE(engine::fileExists(documents_.file("pic@4x.png")));

  ASSERT_TRUE(run->kit().settings());
  EXPECT_EQ(run->adoptedMarker(), "server");
  // The draw replaces the -1 before the document is stored, so the adopted value and the one on
  // disk further down must be the same number. A draw made after storing would change at the next
  // launch.
  double drawn = (*run->kit().settings())["testGroups"]["drawn"].get<double>();
  EXPECT_GE(drawn, 0);
  EXPECT_LT(drawn, 1);
  EXPECT_EQ((*run->kit().settings())["testGroups"]["fixed"], 0.25);
  auto stored = engine::parseJsonObject(readText(documents_.file("promokitSettings.txt")));
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["Google Play"]["testGroups"]["drawn"], drawn) << "the whole document is stored as drawn";
  EXPECT_TRUE(stored->contains("iTunes"));

  // The caller gives the plain name and the kit finds the file of the current image set in the
  // documents folder.
  auto picture = run->kit().getImage("pic.png", "<promokit>", 80, 40);
  ASSERT_EQ(picture->kind(), engine::ObjectKind::Image);
  // The cast is valid only because the check above has stopped the test for any other kind of
  // object.
  EXPECT_EQ(static_cast<engine::Image&>(*picture).filePath(), documents_.file("pic@2x.png"));
}

// The kit goes by the presence of the file and does not compare contents: the server has "new",
// the folder keeps "old". A changed picture therefore needs a new name to reach a device that has
// the earlier one.
TEST_F(PromoKitTest, AFileAlreadyPresentIsNeverFetchedAgain) {
  serve(documentFor(Json::array({fileEntry("banner@2x.png", "image", "@2x")})));
  server_.put("/pk/files/banner@2x.png", "new");
  std::ofstream(documents_.file("banner@2x.png")) << "old";
  auto run = launch();
  run->init(0);
  run->runMs(100);
  EXPECT_EQ(run->calls, 1);
  EXPECT_EQ(run->adoptedMarker(), "server");
  EXPECT_EQ(server_.requests(), std::string(kSettingsPath) + "\n");
  EXPECT_EQ(readText(documents_.file("banner@2x.png")), "old");
}

TEST_F(PromoKitTest, HostileFileNamesAreSkippedAndTheProgramsOwnFilesStayUntouched) {
  std::ofstream(documents_.file("savedData.txt")) << "the saved record";
  Json files = Json::array();
  // The entries are of type sound so that the image set plays no part and the name alone decides.
  // The good name comes last, which shows that the kit goes on after the entries it skipped.
  for (const char* name : {"../savedData.txt", "/etc/x", ".hidden", "savedData.txt", "promokitSettings.txt",
                           "sub/dir.png", "..", "a\\b.png", ""})
    files.push_back(fileEntry(name, "sound"));
  files.push_back(fileEntry("fine.png", "sound"));
  serve(documentFor(files));
  server_.put("/pk/files/fine.png", "fine");
  // The server does have this file, so a request for it would succeed and would show in the log as
  // well as in the saved record.
  server_.put("/pk/files/savedData.txt", "hostile");
  auto run = launch();
  run->init(0);
  run->runMs(100);
  EXPECT_EQ(run->calls, 1);
  EXPECT_EQ(run->adoptedMarker(), "server") << "skipped entries do not fail the synchronisation";
  EXPECT_EQ(server_.requests(), std::string(kSettingsPath) + "\n/pk/files/fine.png\n");
  EXPECT_EQ(readText(documents_.file("savedData.txt")), "the saved record");
  EXPECT_TRUE(engine::fileExists(documents_.file("fine.png")));

  // The same rule asked directly, without a server, for names on both sides of it.
  for (const char* name : {"../savedData.txt", "/etc/x", ".hidden", "savedData.txt", "promokitSettings.txt", "a/b"})
    EXPECT_FALSE(flindle::isSynchronisableFileName(name)) << name;
  for (const char* name : {"promo@2x.png", "title-banner_3.jpg", "a+b.mp4"})
    EXPECT_TRUE(flindle::isSynchronisableFileName(name)) << name;
}

// Every way the synchronisation can fail falls back to the stored document and still calls back once.
TEST_F(PromoKitTest, FailuresFallBackToTheStoredDocumentAndCallBackOnce) {
  // The good document needs one file, f.png, so that a failure can also come after the settings
  // have arrived. The three others each lack one thing the kit requires of a document.
  Json good = documentFor(Json::array({fileEntry("f.png", "sound")}));
  Json noStore = {{"iTunes", storeRecord(Json::array(), "other")}};
  Json noLinks = documentFor(Json::array());
  noLinks["Google Play"].erase("links");
  Json noPromos = documentFor(Json::array());
  noPromos["Google Play"]["mainmenuPromo"] = Json::array();
  struct Case {
    const char* name;
    Json settingsRoute;  // null: the document is served as a file
    // Null here means that no document is served, and a null fileRoute that f.png gets no special
    // answer.
    Json document;
    Json fileRoute;
  };
  // The case with status 500 sends a complete, valid document as its body, so only the status can
  // make the kit refuse it.
  const Case cases[] = {
      {"settings 404", Json{{"status", 404}}, nullptr, nullptr},
      {"settings 500 with a JSON body", Json{{"status", 500}, {"body", good.dump()}}, nullptr, nullptr},
      {"settings not JSON", Json{{"body", "<html>maintenance</html>"}}, nullptr, nullptr},
      {"settings without this store", nullptr, noStore, nullptr},
      {"store record without links", nullptr, noLinks, nullptr},
      {"empty mainmenuPromo", nullptr, noPromos, nullptr},
      {"file 404", nullptr, good, Json{{"status", 404}}},
      {"file 500", nullptr, good, Json{{"status", 500}, {"body", "oops"}}},
      {"file cut off", nullptr, good, Json{{"truncate", true}, {"body", "half"}}},
      {"settings never answered", Json{{"hang", true}}, nullptr, nullptr},
      {"file never answered", nullptr, good, Json{{"hang", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a folder of its own, so that neither a stored document nor an f.png from an
    // earlier case can decide this one.
    TempDir documents;
    std::ofstream(documents.file("promokitSettings.txt")) << documentFor(Json::array(), "stored").dump();
    Json routes = Json::object();
    if (!c.settingsRoute.is_null()) routes[kSettingsPath] = c.settingsRoute;
    if (!c.fileRoute.is_null()) routes["/pk/files/f.png"] = c.fileRoute;
    // The table is set for each case, even when it is empty: the cases served as plain files need
    // the settings route of the earlier cases gone.
    server_.setRoutes(routes);
    if (!c.document.is_null()) serve(c.document);
    // With a limit of 1000 ms and 1500 ms of running, the two routes that never answer are also
    // given up before the checks.
    Launch run(documents, resources_, server_.address(), server_.caFile(), /*timeoutMs=*/1000);
    run.init(200);
    run.runMs(1500);
    EXPECT_EQ(run.calls, 1);
    EXPECT_GE(run.calledAtMs, 200 - 1e-6);
    EXPECT_EQ(run.adoptedMarker(), "stored");
    // Matters most for the reply that is cut off: its first half must not stay under the final
    // name, because a file that is present is not fetched again.
    EXPECT_FALSE(engine::fileExists(documents.file("f.png")));
    EXPECT_EQ(run.engine().network().inFlight(), 0u);
    auto stored = engine::parseJsonObject(readText(documents.file("promokitSettings.txt")));
    ASSERT_TRUE(stored);
    // A document that failed must not replace the good copy on disk, or the next launch would have
    // nothing better to fall back to.
    EXPECT_EQ((*stored)["Google Play"]["mainmenuPromo"][0]["trackingID"], "stored") << "the stored copy is kept";
  }
}

// Covers connections that fail before any document arrives: a certificate from another authority
// than the one in the CA file, and a port where nothing listens. The first server does offer a
// valid document marked "server", so accepting its certificate would show in the marker. With an
// empty documents folder the shipped defaults are what is left.
TEST(PromoKitServerTest, AnUntrustedCertificateOrARefusedConnectionFallsBackToTheShippedDocument) {
  HttpsServer untrusted(Certificate::SignedByAnotherCA);
  ASSERT_TRUE(untrusted.isRunning());
  untrusted.put(kSettingsPath, documentFor(Json::array()).dump());
  TempDir resources;
  std::ofstream(resources.file("promokitDefaults.txt")) << documentFor(Json::array(), "shipped").dump();
  for (const std::string& server :
       {untrusted.address(), "https://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort())}) {
    SCOPED_TRACE(server);
    TempDir documents;
    Launch run(documents, resources, server, untrusted.caFile());
    run.init(0);
    run.runMs(50);
    EXPECT_EQ(run.calls, 1);
    EXPECT_EQ(run.adoptedMarker(), "shipped");
    // The shipped document is written to the documents folder too, which is what keeps its drawn
    // test groups for later launches.
    EXPECT_TRUE(engine::fileExists(documents.file("promokitSettings.txt")));
  }
}

// The first launch sits in its own block so that it is gone before the others open the same
// folder. An empty server address makes a launch offline. Two relaunches follow, because the first
// of them could itself have stored a new draw.
TEST_F(PromoKitTest, ASecondLaunchWithoutNetworkReusesTheStoredDocumentAndItsTestGroups) {
  serve(documentFor(Json::array()));
  double drawn = -1;
  {
    auto run = launch();
    run->init(0);
    run->runMs(50);
    ASSERT_TRUE(run->kit().settings());
    drawn = (*run->kit().settings())["testGroups"]["drawn"].get<double>();
  }
  for (int relaunch = 0; relaunch < 2; ++relaunch) {
    Launch offline(documents_, resources_, "", "");
    offline.init(0);
    offline.runMs(50);
    ASSERT_TRUE(offline.kit().settings());
    EXPECT_EQ(offline.adoptedMarker(), "server");
    EXPECT_EQ((*offline.kit().settings())["testGroups"]["drawn"], drawn);
  }
}

TEST_F(PromoKitTest, AFirstLaunchWithoutNetworkDrawsAndStoresTheShippedTestGroups) {
  double drawn = -1;
  for (int launchNumber = 0; launchNumber < 2; ++launchNumber) {
    Launch offline(documents_, resources_, "", "");
    offline.init(0);
    offline.runMs(50);
    ASSERT_TRUE(offline.kit().settings());
    // The marker is "shipped" in both rounds, since the copy stored by the first launch is the
    // shipped document with its draws filled in. Only the equal draw shows that the second round
    // read that copy.
    EXPECT_EQ(offline.adoptedMarker(), "shipped");
    double value = (*offline.kit().settings())["testGroups"]["drawn"].get<double>();
    EXPECT_GE(value, 0);
    if (launchNumber == 0)
      drawn = value;
    else
      EXPECT_EQ(value, drawn) << "the second launch reads the stored draw";
  }
  EXPECT_EQ(server_.requests(), "") << "offline launches never reach the server";
}

// An empty key raises an alert and the key "none" is a silent way to stay offline. The second init
// uses a real key and no minimum time, so if it counted, there would be a request in the log and
// an early callback.
TEST_F(PromoKitTest, OnlyTheFirstInitCountsAndTheKeysEmptyAndNoneNeverReachTheServer) {
  struct Case {
    const char* key;
    bool warns;
  };
  for (const Case& c : {Case{"", true}, Case{"none", false}}) {
    SCOPED_TRACE(c.key);
    TempDir documents;
    Launch run(documents, resources_, server_.address(), server_.caFile());
    run.init(300, c.key);
    int secondCalls = 0;
    run.kit().init(
        "flindle-free", [&secondCalls] { ++secondCalls; }, 0);
    EXPECT_EQ(run.engine().alerts().isShowing(), c.warns);
    if (c.warns) {
      EXPECT_EQ(run.engine().alerts().current()->title, "WARNING");
      EXPECT_EQ(run.engine().alerts().current()->message, "No Key Set for PromoKit!");
    }
    // 280 ms is below the minimum of 300 ms and 280 + 30 = 310 ms is above it. The minimum
    // therefore holds even though there is no request to wait for.
    run.runMs(280);
    EXPECT_EQ(run.calls, 0);
    run.runMs(30);
    EXPECT_EQ(run.calls, 1);
    // Goes well past the kit's own time limit, which must have been dropped once the callback was
    // made.
    run.runMs(10000);
    EXPECT_EQ(run.calls, 1) << "the time-out does not call back a second time";
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(run.adoptedMarker(), "shipped");
  }
  EXPECT_EQ(server_.requests(), "");
}

// The request hangs and the minimum time is long over, so the limit alone decides when the
// callback comes. The checks at 9950 ms and 9950 + 60 = 10010 ms bracket it.
TEST_F(PromoKitTest, InTheWindowTheTimeOutEndsARequestThatNeverAnswers) {
  server_.setRoutes({{kSettingsPath, {{"hang", true}}}});
  storePrevious();
  Launch run(documents_, resources_, server_.address(), server_.caFile(), PromoKit::kTimeoutMs,
             /*waitForReplies=*/false);
  run.init(1100);
  run.runMs(9950);
  EXPECT_EQ(run.calls, 0);
  EXPECT_EQ(run.engine().network().inFlight(), 1u);
  run.runMs(60);
  EXPECT_EQ(run.calls, 1);
  EXPECT_EQ(run.adoptedMarker(), "stored");
  EXPECT_EQ(run.engine().network().inFlight(), 0u) << "the request does not outlive the time-out";
}

// The three pairs are a missing download, a name the kit does not accept and a missing picture in
// an ordinary folder. The result is a group and not null, so a caller can place it like any other
// object.
TEST_F(PromoKitTest, PicturesThatCannotBeFoundAreEmptyGroups) {
  auto run = launch();
  for (const auto& [file, path] : {std::pair{"gone.png", "<promokit>"}, std::pair{"../x.png", "<promokit>"},
                                   std::pair{"gone.png", "Images/UI/"}}) {
    auto picture = run->kit().getImage(file, path, 10, 10);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind(), engine::ObjectKind::Group) << file << " in " << path;
  }
}

// An option without a weighting counts as one divided by the number of options, here 1/3. The sum
// is 2 + 1/3 + 1 = 10/3, which gives 0.6, 0.1 and 0.3. The call writes these shares back into the
// array it is given.
TEST_F(PromoKitTest, WeightedChoiceNormalisesWeightingsAndGivesEqualSharesByDefault) {
  auto run = launch();
  Json options = Json::array({option("a", 2), option("b"), option("c", 1)});
  run->kit().selectWeightedOption(options);
  EXPECT_NEAR(options[0]["weighting"].get<double>(), 0.6, 1e-9);
  EXPECT_NEAR(options[1]["weighting"].get<double>(), 0.1, 1e-9);
  EXPECT_NEAR(options[2]["weighting"].get<double>(), 0.3, 1e-9);

  // A lone option is chosen even with a weighting of 0, and an empty list gives null, which
  // callers have to expect.
  Json single = Json::array({option("only", 0)});
  EXPECT_EQ(run->kit().selectWeightedOption(single)["trackingID"], "only");
  Json empty = Json::array();
  EXPECT_TRUE(run->kit().selectWeightedOption(empty).is_null());

  // Each choice reseeds from the wall clock, so one choice a second walks through the seeds.
  std::map<std::string, int> counts;
  for (int second = 0; second < 900; ++second) {
    // Built anew for each round because the call overwrites the weightings. A missing, a zero and
    // a negative weighting all count as the default, so each option should get a third.
    Json equal = Json::array({option("x"), option("y", 0), option("z", -3)});
    ++counts[run->kit().selectWeightedOption(equal)["trackingID"].get<std::string>()];
    run->runMs(1000);
  }
  // 900 choices with a chance of 1/3 have a standard deviation of about 14, so 60 either way
  // leaves ample room while still catching a weighting that is treated differently.
  for (const char* id : {"x", "y", "z"}) EXPECT_NEAR(counts[id], 300, 60) << id;
}

// Reads the real defaults from the resources folder, not a document made here, as a launch with
// neither network nor stored copy depends on them.
TEST(PromoKitShippedTest, TheShippedDefaultsHoldAUsableRecordForEveryStore) {
  std::string text = readText(std::string(FLINDLE_RESOURCE_DIR) + "/promokitDefaults.txt");
  auto document = engine::parseJsonObject(text);
  ASSERT_TRUE(document);
  for (const char* store : {"Google Play", "Amazon", "Amazon FTV", "iTunes", "Samsung", "Ouya"}) {
    SCOPED_TRACE(store);
    ASSERT_TRUE(document->contains(store));
    const Json& record = (*document)[store];
    EXPECT_TRUE(record["files"].is_array());
    EXPECT_EQ(record["links"]["rateThisAppURL"].get<std::string>().rfind("https://", 0), 0u);
    EXPECT_EQ(record["links"]["privacyPolicy"].get<std::string>().rfind("https://", 0), 0u);
    EXPECT_GE(record["mainmenuPromo"].size(), 2u);
    for (const Json& promo : record["mainmenuPromo"])
      for (const char* member : {"promoURL", "trackingID", "fileName", "path", "width", "height", "x", "y"})
        EXPECT_TRUE(promo.contains(member)) << member;
    EXPECT_TRUE(record["testGroups"].is_object());
  }
}

// Runs the whole app, so the minimum time comes from its own start-up. The checks at 1080 ms and
// 1080 + 40 = 1120 ms bracket the moment it finishes, although the reply is there earlier.
TEST(PromoKitStartupTest, StartUpWaitsForTheKitAndAdoptsTheServersDocument) {
  HttpsServer server;
  ASSERT_TRUE(server.isRunning());
  server.put(kSettingsPath, documentFor(Json::array(), "from-server").dump());
  TempDir documents;
  auto setup = testing_support::appSetup(documents.path());
  setup.app.engine.network = {server.address(), server.caFile(), true};
  flindle::Scenario scenario(setup);
  scenario.waitMs(1080);
  EXPECT_FALSE(scenario.app().startup().hasFinished()) << "never before the logo time";
  scenario.waitMs(40);
  EXPECT_TRUE(scenario.app().startup().hasFinished());
  ASSERT_TRUE(scenario.app().promoKit().settings());
  EXPECT_EQ((*scenario.app().promoKit().settings())["mainmenuPromo"][0]["trackingID"], "from-server");
  EXPECT_EQ(server.requests(), std::string(kSettingsPath) + "\n");
}

}  // namespace

namespace {

// The slash at the end of the address is dropped, so a path that begins with a slash can follow it
// directly. An http address and an option without its value both make the parser return nothing.
TEST(PromoServerOptionTest, OnlyHttpsServersAreAcceptedAndTheCaFileIsPassedOn) {
  std::string error;
  auto options =
      flindle::parseRunOptions({"--promo-server", "https://127.0.0.1:8443/", "--ca-file", "/tmp/ca.pem"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->promoServer, "https://127.0.0.1:8443");
  EXPECT_EQ(options->caFile, "/tmp/ca.pem");
  EXPECT_FALSE(flindle::parseRunOptions({"--promo-server", "http://127.0.0.1:8080"}, error));
  EXPECT_FALSE(flindle::parseRunOptions({"--promo-server"}, error));
  auto plain = flindle::parseRunOptions({}, error);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->promoServer) << "no server given: headless runs stay offline";
}

}  // namespace

namespace {

// A links member of the wrong type takes the shipped document's value for that member; members
// of the right type stay as the server sent them.
TEST_F(PromoKitTest, AWrongTypedLinkMemberFallsBackToTheShippedValue) {
  // Built with the same arguments as the file SetUp writes, so these are the very values the kit
  // should fall back to.
  const Json shippedLinks = documentFor(Json::array(), "shipped")["Google Play"]["links"];
  Json document = documentFor(Json::array());
  // A number and an array stand where texts belong, and one extra member has the right type. The
  // repair goes member by member: the document still counts as the server's and the extra link
  // survives.
  document["Google Play"]["links"] = {
      {"rateThisAppURL", 5}, {"privacyPolicy", Json::array()}, {"extra", "https://example.org/extra"}};
  serve(document);
  auto run = launch();
  run->init(0);
  run->runMs(100);
  ASSERT_EQ(run->calls, 1);
  ASSERT_EQ(run->adoptedMarker(), "server");
  const Json& links = (*run->kit().settings())["links"];
  EXPECT_EQ(links["rateThisAppURL"], shippedLinks["rateThisAppURL"]);
  EXPECT_EQ(links["privacyPolicy"], shippedLinks["privacyPolicy"]);
  EXPECT_EQ(links["extra"], "https://example.org/extra");

  // A right-typed member keeps the server's value.
  document["Google Play"]["links"] = {{"rateThisAppURL", "https://example.org/rate/new"}, {"privacyPolicy", 7}};
  serve(document);
  // Without the stored copy, the second launch can get the new link from the server only.
  std::filesystem::remove(documents_.file("promokitSettings.txt"));
  auto second = launch();
  second->init(0);
  second->runMs(100);
  ASSERT_TRUE(second->kit().settings());
  EXPECT_EQ((*second->kit().settings())["links"]["rateThisAppURL"], "https://example.org/rate/new");
  EXPECT_EQ((*second->kit().settings())["links"]["privacyPolicy"], shippedLinks["privacyPolicy"]);
}

// The refused names end in .tmp or .unread, with or without numbers after it, whatever the name
// before that. The accepted ones contain "tmp" or begin with "temp" but end like ordinary files,
// so a plain search for the letters would be too strict.
TEST_F(PromoKitTest, TheProgramsTemporariesAndKeptRecordsAreNeverDownloadTargets) {
  for (const char* name : {"savedData.txt.tmp", "savedData.txt.tmp-123-4", "promokitSettings.txt.tmp-9-1",
                           "savedData.txt.unread", "savedData.txt.unread.2", "picture.png.tmp-77-3", "x.tmp"})
    EXPECT_FALSE(flindle::isSynchronisableFileName(name)) << name;
  for (const char* name : {"tmp.png", "a.tmp-x.png", "temperature.mp3"})
    EXPECT_TRUE(flindle::isSynchronisableFileName(name)) << name;
}

}  // namespace
