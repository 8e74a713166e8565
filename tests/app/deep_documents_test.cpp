// Every JSON document the program reads, nested to the depth limit, one past it and a hundred
// thousand deep, through the real program headless (and the downloaded one through the real HTTPS
// server on loopback): at the limit it is used, past it it is damaged and takes that document's
// fallback. Nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "tests/support/https_server.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// A file that does not exist reads as an empty string, so the searches below simply find nothing
// in it.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Arrays inside arrays around a single 0: two levels give [[0]].
std::string nested(std::size_t levels) { return std::string(levels, '[') + "0" + std::string(levels, ']'); }

// A saved record (or shipped defaults) `depth` levels deep.
std::string recordAtDepth(std::size_t depth) {
  // The record's own braces are the first level, so the arrays supply the remaining depth - 1.
  return R"({"enableSounds":true,"enableMusic":false,"enableVoice":true,"enablePromo":true,"appOpenNum":41,)"
         R"("showPopupAt":0,"deep":)" +
         nested(depth - 1) + "}";
}

// A usable promotion document for "Google Play", `depth` levels deep.
std::string promotionAtDepth(std::size_t depth) {
  // Two objects enclose the arrays here, the document and its edition entry, hence depth - 2. The
  // promotion entries themselves reach level 4, so the depth asked for must be at least 4 for the
  // arrays to decide it.
  return R"({"Google Play":{"files":[],"links":{"rateThisAppURL":"https://example.org/rate",)"
         R"("privacyPolicy":"https://example.org/privacy"},"mainmenuPromo":[{"promoURL":"https://example.org/",)"
         R"("trackingID":"deep-document","fileName":"promoShapes.png","path":"Images/UI/","width":120,)"
         R"("height":60,"x":70,"y":40}],"testGroups":{"g":-1},"deep":)" +
         nested(depth - 2) + "}}";
}

enum class Document { SavedRecord, ShippedRecord, StoredPromotion, ShippedPromotion, DownloadedPromotion };

// The built resources, but for one file: links to everything else.
void resourcesWith(const std::string& folder, const std::string& name, const std::string& content) {
  fs::create_directories(folder);
  // The replaced file must not be linked: writing through a link would overwrite the built
  // resource itself. With an empty name everything is linked and nothing is written.
  for (const auto& entry : fs::directory_iterator(FLINDLE_RESOURCE_DIR))
    if (entry.path().filename() != name) fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename());
  if (!name.empty()) writeFile(folder + "/" + name, content);
}

TEST(DeepDocuments, EachDocumentIsUsedAtTheDepthLimitAndTakesItsFallbackPastIt) {
  testing_support::HttpsServer server;
  ASSERT_TRUE(server.isRunning()) << "openssl and python3 are needed for the loopback server";
  const std::size_t limit = engine::kMaxJsonDepth;
  struct Case {
    const char* name;
    Document document;
  };
  const Case documents[] = {{"savedData.txt", Document::SavedRecord},
                            {"parentsDefaults.txt", Document::ShippedRecord},
                            {"promokitSettings.txt", Document::StoredPromotion},
                            {"promokitDefaults.txt", Document::ShippedPromotion},
                            {"the downloaded settings", Document::DownloadedPromotion}};
  for (const Case& c : documents) {
    // The limit itself must be accepted and the next level refused. The hundred thousand levels
    // would show a reader that recurses without a bound, by running out of stack.
    for (std::size_t depth : {limit, limit + 1, std::size_t{100000}}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(depth) + " deep");
      const bool used = depth <= limit;
      const bool isRecord = c.document == Document::SavedRecord || c.document == Document::ShippedRecord;
      const std::string text = isRecord ? recordAtDepth(depth) : promotionAtDepth(depth);
      // Confirms that the builders count levels as the parser does; otherwise a wrong depth here
      // would look like a fault of the program.
      ASSERT_EQ(engine::jsonNesting(text, depth + 1), depth);

      // New folders for each run, so what is read back afterwards was put there by this run alone.
      TempDir work;
      const std::string docs = work.file("docs"), resources = work.file("resources");
      fs::create_directories(docs);
      const std::string record = docs + "/savedData.txt", stored = docs + "/promokitSettings.txt";
      std::vector<std::string> args = {FLINDLE_BINARY, "--headless", "--edition", "Google Play", "--script",
                                       work.file("script.txt"), "--documents", docs, "--resources", resources};
      switch (c.document) {
        case Document::SavedRecord: writeFile(record, text); break;
        case Document::ShippedRecord: resourcesWith(resources, "parentsDefaults.txt", text); break;
        case Document::StoredPromotion: writeFile(stored, text); break;
        case Document::ShippedPromotion: resourcesWith(resources, "promokitDefaults.txt", text); break;
        case Document::DownloadedPromotion:
          // Only this case names a server on the command line; the others take their document from
          // the folders.
          server.put("/pk/settings/flindle-free.js", text);
          args.insert(args.end(), {"--promo-server", server.address(), "--ca-file", server.caFile()});
          break;
      }
      // The cases that replace no shipped file still need the full set of resources.
      if (!fs::exists(resources)) resourcesWith(resources, "", "");
      writeFile(work.file("script.txt"), "wait 4000\n");

      testing_support::ProgramResult run = testing_support::runProgram(args, work.file("err.txt"));
      // A crash ends the program by a signal and is reported apart from a run that finishes with
      // an error status.
      ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
      EXPECT_EQ(run.exitStatus, 0) << run.err;

      const std::string saved = readFile(record);
      const std::string storedNow = readFile(stored);
      const bool savedIsDeep = saved.find("\"deep\"") != std::string::npos;
      const bool storedIsDeep = storedNow.find("\"deep\"") != std::string::npos;
      // This marker is not in the text promotionAtDepth() builds, so finding it tells the shipped
      // document from the test's own.
      const bool storedIsShipped = storedNow.find("shapes-title-2024") != std::string::npos;
      switch (c.document) {
        case Document::SavedRecord:
          EXPECT_EQ(savedIsDeep, used);
          // The launch adds one to the count: 41 in the used record becomes 42, while the fallback
          // record ends at 1. Comparing positions ties the number to the first appOpenNum in the
          // file.
          EXPECT_EQ(saved.find(used ? "\"appOpenNum\":42" : "\"appOpenNum\":1"), saved.find("\"appOpenNum\""))
              << saved.substr(0, 200);
          if (used) {
            EXPECT_FALSE(fs::exists(record + ".unread"));
          } else {
            // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts on failure, up
            // to two hundred thousand brackets each.
            EXPECT_TRUE(readFile(record + ".unread") == text) << "the damaged record is kept aside";
          }
          break;
        case Document::ShippedRecord:
          // No saved record exists in this case, so the one written at the end shows which
          // defaults the program started from.
          EXPECT_EQ(savedIsDeep, used) << "past the limit the built-in values stand in";
          EXPECT_NE(saved.find(used ? "\"appOpenNum\":42" : "\"appOpenNum\":1"), std::string::npos);
          break;
        case Document::StoredPromotion:
          if (used) {
            EXPECT_TRUE(storedNow == text) << "adopted as stored, not written again";
          } else {
            EXPECT_TRUE(storedIsShipped && !storedIsDeep) << "the shipped document replaces it";
          }
          break;
        case Document::ShippedPromotion:
          EXPECT_EQ(storedIsDeep, used);
          EXPECT_EQ(fs::exists(stored), used) << "nothing usable, nothing stored";
          break;
        case Document::DownloadedPromotion:
          EXPECT_EQ(storedIsDeep, used);
          // The shipped document is adopted when the download is refused, so exactly one of the
          // two must be in the stored copy.
          EXPECT_EQ(storedIsShipped, !used);
          break;
      }
    }
  }
}

}  // namespace
