/*
 * Checks how the saved record is loaded, filled in, changed and written, using real files in a
 * scratch folder. A typical test writes a record or leaves it out, builds a store over the
 * folders, loads it, changes members in memory, saves, and then compares the file with the record
 * held. A store keeps its changes to itself until it saves, and several stores over one folder
 * stand for several launches or copies of the program. Other tests cover records that can't be
 * read, which must be set aside and not lost, and saves that fail or overlap.
 */
#include "app/shell/saved_data.h"
#include "engine/storage/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/json.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using flindle::SavedData;
using Json = engine::Json;

// Differs from the built-in values in every switch, so a test can tell which one was used.
const char* const kShippedDefaults =
    R"({"enableSounds":true,"enableMusic":false,"enableVoice":false,"enablePromo":true,"appOpenNum":0,"showPopupAt":0})";

// Gives each test its own documents and resources folders below one scratch folder, with a
// defaults document already in the resources. Tests that need other defaults overwrite or remove
// that document before they load.
class SavedDataTest : public testing::Test {
 protected:
  // An empty scratch path would turn the paths below into relative ones and create folders in the
  // working directory. The fatal check stops that, and GoogleTest then skips the test body.
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    root_ = scratch_.path();
    documents_ = root_ / "documents";
    resources_ = root_ / "resources";
    fs::create_directories(documents_);
    fs::create_directories(resources_);
    writeFile(resources_ / SavedData::kDefaultsName, kShippedDefaults);
  }

  // Replaces the whole file. Binary mode and the string's own length keep NUL bytes and line ends
  // exactly as given, which the byte-for-byte comparisons rely on.
  static void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // A file that can't be opened reads as empty text, so a test that cares about the difference has
  // to check that the file exists.
  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Every call builds a new store that has loaded nothing yet, so calling it twice over the same
  // folder acts like two launches.
  SavedData store(const fs::path& documents) const {
    return SavedData(engine::Documents(documents.string()), engine::Resources(resources_.string()));
  }
  SavedData store() const { return store(documents_); }
  fs::path savedFile() const { return documents_ / SavedData::kFileName; }
  Json savedJson() const { return Json::parse(readFile(savedFile())); }
  // The order of a directory listing is unspecified, so callers either expect a single name or
  // sort the result first.
  std::vector<std::string> filesIn(const fs::path& directory) const {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    return names;
  }

  testing_support::TempDir scratch_{"flindle-saved"};
  fs::path root_;
  fs::path documents_;
  fs::path resources_;
};

TEST_F(SavedDataTest, FreshDocumentsReadTheDefaultsDocument) {
  SavedData saved = store();
  saved.load();
  EXPECT_EQ(saved.record(), Json::parse(kShippedDefaults));
  EXPECT_FALSE(fs::exists(savedFile())) << "loading writes nothing";
  ASSERT_TRUE(saved.save());
  EXPECT_EQ(savedJson(), saved.record());
}

TEST_F(SavedDataTest, ACopyOwnsItsRecordAndOutlivesTheOriginal) {
  auto original = std::make_unique<SavedData>(store());
  original->load();
  original->setNumber("appOpenNum", 4);
  // The copy is taken while the count is 4. The original then moves to 9 and is destroyed, so a
  // copy that shared its record would read 9 or freed memory.
  SavedData copy(*original);
  original->setNumber("appOpenNum", 9);
  original.reset();
  EXPECT_EQ(copy.number("appOpenNum"), 4);
  copy.setBool("enableMusic", false);
  ASSERT_TRUE(copy.save());
  EXPECT_EQ(savedJson()["appOpenNum"], 4);
  EXPECT_EQ(savedJson()["enableMusic"], false);
}

TEST_F(SavedDataTest, TheBuiltDefaultsDocumentHoldsBooleanSwitchesAndZeroCounters) {
  const fs::path shipped = fs::path(FLINDLE_RESOURCE_DIR) / SavedData::kDefaultsName;
  ASSERT_TRUE(fs::exists(shipped));
  // Reads the built resource folder in place of the fixture's, because the fixture's defaults are
  // written by the test and would say nothing about the real document.
  SavedData saved(engine::Documents(documents_.string()), engine::Resources(FLINDLE_RESOURCE_DIR));
  saved.load();
  EXPECT_EQ(saved.record(), Json::parse(readFile(shipped))) << "taken as shipped, nothing filled in";
  for (const char* key : {"enableSounds", "enableMusic", "enableVoice", "enablePromo"})
    EXPECT_TRUE(saved.record()[key].is_boolean()) << key;
  EXPECT_EQ(saved.record()["appOpenNum"], 0);
  EXPECT_EQ(saved.record()["showPopupAt"], 0);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The content is a std::string because one case begins with a NUL byte, where a plain C string
// would end at once.
struct DamagedFile {
  const char* name;
  std::string content;
};

class DamagedSavedFileTest : public SavedDataTest, public testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedSavedFileTest, FallsBackToDefaultsAndIsReplacedByTheNextSave) {
  writeFile(savedFile(), GetParam().content);
  SavedData saved = store();
  saved.load();
  // The whole defaults document is used. Nothing is rescued from the damaged text, even where it
  // begins with members that could be read, as in the CutShort case.
  EXPECT_EQ(saved.record(), Json::parse(kShippedDefaults));
  saved.setNumber("appOpenNum", 1);
  ASSERT_TRUE(saved.save());
  Json written = savedJson();
  EXPECT_EQ(written, saved.record());
  EXPECT_EQ(written["appOpenNum"], 1);
  // A record the program would not read is never destroyed: it was kept aside, byte for byte.
  EXPECT_TRUE(readFile(documents_ / "savedData.txt.unread") == GetParam().content);
}

// Replaced while the game runs (by a person, a sync tool, a damaged disk): the next save keeps the
// replacement aside exactly as the launch would have, and writes the record it holds.
TEST_P(DamagedSavedFileTest, ARecordReplacedWhileRunningIsKeptAsideAtTheNextSave) {
  // enableSounds is false here but true in the shipped defaults, so the last checks can tell the
  // record in memory from a fresh fallback.
  writeFile(savedFile(), R"({"enableSounds":false,"enableMusic":true,"enableVoice":true,"enablePromo":true,)"
                         R"("appOpenNum":5,"showPopupAt":0})");
  SavedData saved = store();
  std::vector<std::string> notes;
  saved.setLog([&notes](const std::string& line) { notes.push_back(line); });
  saved.load();
  ASSERT_TRUE(saved.save());
  // The valid record has been loaded and saved by now, so the store has no reason from its launch
  // to distrust the file. The next save has to look at the file again to notice the replacement.
  writeFile(savedFile(), GetParam().content);
  saved.setBool("enableMusic", false);
  ASSERT_TRUE(saved.save());
  EXPECT_TRUE(readFile(documents_ / "savedData.txt.unread") == GetParam().content) << "kept byte for byte";
  EXPECT_EQ(savedJson(), saved.record());
  EXPECT_EQ(savedJson()["enableMusic"], false);
  EXPECT_EQ(savedJson()["enableSounds"], false) << "the record held in memory, not the defaults";
  ASSERT_FALSE(notes.empty());
  EXPECT_NE(notes.back().find("kept aside as"), std::string::npos) << notes.back();
}

// The padding alone is 2 << 20, or 2097152, characters. The text parses as an object, so only its
// size can make the load refuse it.
std::string oversizedObject() {
  // A valid object, only too large to be a saved record.
  return R"({"enableMusic":true,"appOpenNum":9,"padding":")" + std::string(2u << 20, 'x') + "\"}";
}

// The cases cover text that isn't JSON, valid JSON that isn't an object (an array, and the number
// 42), an object cut off halfway, bad bytes, too much data and no data. The binary case passes its
// length because the literal starts with a NUL byte.
INSTANTIATE_TEST_SUITE_P(Damaged, DamagedSavedFileTest,
                         testing::Values(DamagedFile{"NotJson", "enableMusic = true"},
                                         DamagedFile{"JsonArray", R"([true,false,3])"}, DamagedFile{"JsonNumber", "42"},
                                         DamagedFile{"CutShort", R"({"enableSounds":true,"enableMusic":true,"appOpen)"},
                                         DamagedFile{"Binary", std::string("\x00\xff\xfe{\x01\"a\":1}\x89PNG", 14)},
                                         DamagedFile{"InvalidUtf8", "{\"enableMusic\":true,\"name\":\"\xff\xfe\"}"},
                                         DamagedFile{"TwoMebibytes", oversizedObject()}, DamagedFile{"Empty", ""}),
                         [](const testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

struct NoDefaults {
  const char* name;
  const char* defaultsContent;  // nullptr: the defaults file is missing too
};

class NoUsableDocumentTest : public SavedDataTest, public testing::WithParamInterface<NoDefaults> {};

TEST_P(NoUsableDocumentTest, StartsFromBuiltInValuesOfTheSameKinds) {
  // Takes away each source in turn. The shipped defaults are removed or replaced by something
  // unusable, and the saved file holds an array, so only the values built into the program are
  // left.
  fs::remove(resources_ / SavedData::kDefaultsName);
  if (GetParam().defaultsContent) writeFile(resources_ / SavedData::kDefaultsName, GetParam().defaultsContent);
  writeFile(savedFile(), "[]");
  SavedData saved = store();
  saved.load();
  EXPECT_EQ(saved.record(), Json::parse(R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,
                                            "enablePromo":true,"appOpenNum":0,"showPopupAt":0})"));
}

INSTANTIATE_TEST_SUITE_P(Defaults, NoUsableDocumentTest,
                         testing::Values(NoDefaults{"Missing", nullptr}, NoDefaults{"NotJson", "{oops"},
                                         NoDefaults{"Array", "[{}]"}),
                         [](const testing::TestParamInfo<NoDefaults>& info) { return std::string(info.param.name); });

// The members are deliberately out of alphabetical order, with "zeta" first, so a JSON type that
// sorts its keys would fail. The text has no spaces because the result is compared with it byte by
// byte.
TEST_F(SavedDataTest, UnknownMembersAndTheirOrderSurviveLoadAndSave) {
  const std::string original =
      R"({"zeta":{"nested":[1,"two",null]},"showPromoUpfront":true,"enableMusic":false,"enableSounds":true,)"
      R"("enableVoice":true,"enablePromo":false,"appOpenNum":4,"alpha":"kept","showPopupAt":0,"rateInlineTouched":true})";
  writeFile(savedFile(), original);
  SavedData saved = store();
  saved.load();
  ASSERT_TRUE(saved.save());
  EXPECT_EQ(readFile(savedFile()), original);
}

TEST_F(SavedDataTest, MissingSwitchesAndCountersAreFilledWithoutRemovingAnything) {
  // The shipped defaults lack enablePromo and showPopupAt, which then come from built-in values.
  writeFile(resources_ / SavedData::kDefaultsName,
            R"({"enableSounds":false,"enableMusic":false,"enableVoice":false,"appOpenNum":7})");
  writeFile(savedFile(), R"({"custom":"x","enableMusic":true,"enableSounds":"yes","appOpenNum":"3"})");
  SavedData saved = store();
  saved.load();
  // Members already there keep their places and added ones follow. The text "yes" is no switch, so
  // enableSounds becomes the shipped false in place. The text "3" holds a number, so it stays as
  // text and the shipped 7 is not used. enableVoice comes from the shipped document, and
  // enablePromo and showPopupAt come from the built-in values.
  EXPECT_EQ(saved.record().dump(), R"({"custom":"x","enableMusic":true,"enableSounds":false,"appOpenNum":"3",)"
                                   R"("enableVoice":false,"enablePromo":true,"showPopupAt":0})");
  EXPECT_EQ(saved.number("appOpenNum"), 3);
}

// The json text is pasted into the record as it stands, so 5 is a JSON number while "3" with its
// quotes is a JSON string.
struct NumberCase {
  const char* json;
  double expected;  // with a fallback of -1
};

// GoogleTest finds this by argument-dependent lookup and prints the JSON text for a case. Without
// it, the struct would be shown as raw bytes.
void PrintTo(const NumberCase& value, std::ostream* out) { *out << value.json; }

class NumberReadingTest : public SavedDataTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(NumberReadingTest, ReadsNumbersAndTextHoldingNumbers) {
  // "level" is not among the switches and counters that loading fills in, so its odd values reach
  // number() unchanged. The others are all present and valid, which keeps filling out of this
  // test.
  writeFile(savedFile(), std::string(R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,)"
                                     R"("enablePromo":true,"appOpenNum":0,"showPopupAt":0,"level":)") +
                             GetParam().json + "}");
  SavedData saved = store();
  saved.load();
  EXPECT_EQ(saved.number("level", -1), GetParam().expected);
}

// Text counts as a number only when all of it is one, apart from spaces around it: " 12 " gives
// 12, but "3 apples" gives the fallback -1. So do empty text, "nan", true, null and an array.
INSTANTIATE_TEST_SUITE_P(Values, NumberReadingTest,
                         testing::Values(NumberCase{"5", 5}, NumberCase{"2.5", 2.5}, NumberCase{R"("3")", 3},
                                         NumberCase{R"(" 12 ")", 12}, NumberCase{R"("-4.5")", -4.5},
                                         NumberCase{R"("3 apples")", -1}, NumberCase{R"("")", -1},
                                         NumberCase{R"("nan")", -1}, NumberCase{"true", -1}, NumberCase{"null", -1},
                                         NumberCase{"[1]", -1}));

TEST_F(SavedDataTest, SwitchesAreOnOnlyForJsonTrue) {
  // The text "true" and the number 1 are not JSON booleans. The shipped values for those two
  // switches are false while the built-in ones are true, so reading false below also shows which
  // source replaced them.
  writeFile(savedFile(), R"({"enableSounds":true,"enableMusic":"true","enableVoice":1,"enablePromo":false,"x":null})");
  SavedData saved = store();
  saved.load();
  EXPECT_TRUE(saved.isOn("enableSounds"));
  EXPECT_FALSE(saved.isOn("x"));
  EXPECT_FALSE(saved.isOn("absent"));
  EXPECT_FALSE(saved.isOn("enablePromo"));
  // Not boolean, so replaced in place by the shipped value.
  EXPECT_FALSE(saved.isOn("enableMusic"));
  EXPECT_EQ(saved.record()["enableMusic"], false);
  EXPECT_EQ(saved.record()["enableVoice"], false);
}

TEST_F(SavedDataTest, WholeNumbersAreWrittenAsIntegers) {
  SavedData saved = store();
  saved.load();
  saved.setNumber("appOpenNum", 3.0);
  saved.setNumber("showPromoUpfront", 4);
  saved.setNumber("fraction", 0.5);
  // JSON has no way to write NaN, so the value must not enter the record at all. The last check
  // looks for the missing member in memory, not in the file.
  saved.setNumber("notANumber", std::nan(""));
  saved.setBool("rateInlineTouched", true);
  ASSERT_TRUE(saved.save());
  std::string text = readFile(savedFile());
  // The comma after the digit is part of the search, so "3.0," or "30," would not match.
  EXPECT_NE(text.find(R"("appOpenNum":3,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("showPromoUpfront":4,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("fraction":0.5)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("rateInlineTouched":true)"), std::string::npos) << text;
  EXPECT_FALSE(saved.has("notANumber"));
}

// Expected reading of one showPromoUpfront value. The launch number carries meaning for AtLaunch,
// and the cases expect 0 with the other kinds.
struct PromoCase {
  const char* json;  // nullptr: absent
  flindle::PromoUpfront::Kind kind;
  double launch;
};

void PrintTo(const PromoCase& value, std::ostream* out) { *out << (value.json ? value.json : "absent"); }

class PromoUpfrontTest : public SavedDataTest, public testing::WithParamInterface<PromoCase> {};

TEST_P(PromoUpfrontTest, ReadsLaunchNumberTrueOrFalse) {
  std::string content = R"({"appOpenNum":2)";
  // A null pointer leaves the member out altogether, while the text "null" writes it with a JSON
  // null. The two files differ, yet both must read as Unset.
  if (GetParam().json) content += std::string(R"(,"showPromoUpfront":)") + GetParam().json;
  writeFile(savedFile(), content + "}");
  SavedData saved = store();
  saved.load();
  flindle::PromoUpfront promo = saved.promoUpfront();
  EXPECT_EQ(promo.kind, GetParam().kind);
  EXPECT_EQ(promo.launch, GetParam().launch);
}

using Kind = flindle::PromoUpfront::Kind;
// A number or text holding one names a launch, so 3 gives launch 3 and the text "8" gives launch
// 8. The booleans select a kind instead: true means every fifth launch and false means never.
INSTANTIATE_TEST_SUITE_P(Values, PromoUpfrontTest,
                         testing::Values(PromoCase{nullptr, Kind::Unset, 0}, PromoCase{"3", Kind::AtLaunch, 3},
                                         PromoCase{R"("8")", Kind::AtLaunch, 8},
                                         PromoCase{"true", Kind::EveryFifthLaunch, 0},
                                         PromoCase{"false", Kind::Never, 0}, PromoCase{"null", Kind::Unset, 0}));

TEST_F(SavedDataTest, FailedSaveKeepsTheRecordAndTheOldFileAndTheNextSaveWritesEverything) {
  const std::string oldContent =
      R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":1,"showPopupAt":0})";
  writeFile(savedFile(), oldContent);
  // A read-only documents directory; where permissions do not stop this user (root), a path
  // below a regular file instead.
  fs::permissions(documents_, fs::perms::owner_read | fs::perms::owner_exec);
  // Tries a real open because root passes the permission bits, so the mode set above doesn't tell
  // whether a save would fail.
  int probe = ::open((documents_ / "probe").c_str(), O_WRONLY | O_CREAT, 0644);
  bool permissionsHold = probe < 0;
  if (probe >= 0) {
    ::close(probe);
    ::unlink((documents_ / "probe").c_str());
  }
  fs::path blocker = root_ / "blocker";
  fs::path documents = documents_;
  if (!permissionsHold) {
    writeFile(blocker, "a file where a directory should be");
    // No directory can be created below a regular file, so saving to this path fails for root too.
    documents = blocker / "documents";
  }

  SavedData saved = store(documents);
  saved.load();
  saved.setNumber("appOpenNum", 2);
  saved.setBool("enableMusic", false);
  saved.setNumber("showPromoUpfront", 3);
  EXPECT_FALSE(saved.save());
  // The failed save must not undo the changes in memory. The count then goes on to 3, so the save
  // that finally works has to write the changes made before both failures.
  EXPECT_EQ(saved.number("appOpenNum"), 2);
  EXPECT_FALSE(saved.isOn("enableMusic"));
  EXPECT_EQ(readFile(savedFile()), oldContent);

  saved.setNumber("appOpenNum", 3);
  EXPECT_FALSE(saved.save());
  // Removes whichever obstacle was set up. In the first case the folder must become writable again
  // for its contents to be deleted later, and in the second the blocker has to go before a
  // directory can take its name.
  if (permissionsHold) {
    fs::permissions(documents_, fs::perms::owner_all);
  } else {
    fs::remove(blocker);
    fs::create_directories(documents);
  }
  ASSERT_TRUE(saved.save());
  Json written = Json::parse(readFile(documents / SavedData::kFileName));
  EXPECT_EQ(written, saved.record());
  EXPECT_EQ(written["appOpenNum"], 3);
  EXPECT_EQ(written["enableMusic"], false);
  EXPECT_EQ(written["showPromoUpfront"], 3);
  // Neither of the two failed saves may leave a temporary behind, so the record is the only file.
  EXPECT_EQ(filesIn(documents), std::vector<std::string>{SavedData::kFileName});
}

// Numbers written "1e1" come back as "10.0": a record just under the read limit can grow past it
// on the way out. Written, it would be refused at the next launch and the defaults used instead.
TEST_F(SavedDataTest, ARecordThatWouldGrowPastTheReadLimitIsNotWritten) {
  std::string padding;
  while (padding.size() < SavedData::kMaxFileBytes - 4096) padding += "1e1,";
  // Each "1e1," takes 4 bytes and comes back as "10.0,", which takes 5, so the list grows by a
  // quarter. The padding ends in a comma, and the final 1 closes the array properly.
  const std::string original = R"({"enableMusic":false,"pad":[)" + padding + "1]}";
  writeFile(savedFile(), original);
  SavedData saved = store();
  std::vector<std::string> notes;
  saved.setLog([&notes](const std::string& line) { notes.push_back(line); });
  saved.load();
  ASSERT_EQ(saved.record()["enableMusic"], false) << "read: it is under the limit";
  EXPECT_FALSE(saved.save());
  EXPECT_TRUE(readFile(savedFile()) == original);
  ASSERT_FALSE(notes.empty());
  EXPECT_NE(notes.back().find("grown past"), std::string::npos) << notes.back();
}

TEST_F(SavedDataTest, SavesReplaceTheWholeFileAndLeaveNoTemporaryFiles) {
  writeFile(savedFile(), R"({"appOpenNum":1,"long":")" + std::string(4096, 'y') + "\"}");
  SavedData saved = store();
  saved.load();
  saved.record().erase("long");  // shorter than before: the file must not keep an old tail
  // Nineteen saves in a row, with the folder listed after each one, so a temporary left by any
  // single save would show.
  for (int launch = 2; launch <= 20; ++launch) {
    saved.setNumber("appOpenNum", launch);
    ASSERT_TRUE(saved.save());
    EXPECT_EQ(savedJson(), saved.record());
    EXPECT_EQ(filesIn(documents_), std::vector<std::string>{SavedData::kFileName});
  }
  SavedData reloaded = store();
  reloaded.load();
  EXPECT_EQ(reloaded.record(), saved.record());
  EXPECT_EQ(reloaded.number("appOpenNum"), 20);
}

TEST_F(SavedDataTest, SaveCreatesAMissingDocumentsDirectory) {
  // Two levels are missing, so creating only the last directory would not be enough. Loading comes
  // first and must cope with a folder that doesn't exist.
  fs::path documents = root_ / "not" / "yet";
  SavedData saved = store(documents);
  saved.load();
  ASSERT_TRUE(saved.save());
  EXPECT_EQ(Json::parse(readFile(documents / SavedData::kFileName)), saved.record());
}

TEST_F(SavedDataTest, AnOversizedValidRecordIsKeptAsideBeforeTheFirstSaveAndSaidSo) {
  const std::string original = oversizedObject();
  writeFile(savedFile(), original);
  // Takes the first name for records set aside, so the save has to move on to ".unread.2" and
  // leave the earlier file as it is.
  writeFile(documents_ / "savedData.txt.unread", "kept by an earlier launch");
  std::vector<std::string> notes;
  SavedData saved = store();
  // Set before loading, so that messages from both the load and the save are collected. Exactly
  // two are expected, the second of them naming the file where the record went.
  saved.setLog([&](const std::string& line) { notes.push_back(line); });
  saved.load();
  EXPECT_TRUE(readFile(savedFile()) == original) << "loading alone changes nothing";
  ASSERT_TRUE(saved.save());
  EXPECT_TRUE(readFile(documents_ / "savedData.txt.unread.2") == original);
  EXPECT_EQ(readFile(documents_ / "savedData.txt.unread"), "kept by an earlier launch");
  EXPECT_EQ(savedJson(), saved.record());
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NE(notes[1].find("kept aside as " + (documents_ / "savedData.txt.unread.2").string()), std::string::npos)
      << notes[1];
  // The file is now one this store wrote itself, so a second save has nothing to set aside.
  ASSERT_TRUE(saved.save());
  EXPECT_FALSE(fs::exists(documents_ / "savedData.txt.unread.3")) << "only the record that was not read is kept";
}

TEST_F(SavedDataTest, APipeInPlaceOfTheRecordIsNotWaitedOnAndIsKeptAside) {
  ASSERT_EQ(::mkfifo(savedFile().c_str(), 0644), 0);
  SavedData saved = store();
  saved.load();  // no writer ever comes: a blocking open would never return
  EXPECT_EQ(saved.record(), Json::parse(kShippedDefaults));
  ASSERT_TRUE(saved.save());
  struct stat info {};
  // Looks at the file's type and doesn't read it, since opening a pipe without a writer would
  // block the test. That it is still a pipe shows the entry itself was moved, not copied.
  ASSERT_EQ(::lstat((documents_ / "savedData.txt.unread").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(savedJson(), saved.record());
}

TEST_F(SavedDataTest, TemporariesOfKilledSavesAreRemovedAtLoadAndOthersKept) {
  for (const char* name : {"savedData.txt.tmp", "savedData.txt.tmp-4242-7", "promokitSettings.txt.tmp-1-1"})
    writeFile(documents_ / name, "{\"cut");
  // "notes.tmp-x" contains ".tmp-" and must still survive, so the cleaning has to match more than
  // that piece of a name. The set-aside record stays as well, although its name starts like the
  // saved file's.
  for (const char* name : {"picture.png", "savedData.txt.unread", "notes.tmp-x"}) writeFile(documents_ / name, "mine");
  SavedData saved = store();
  saved.load();
  std::vector<std::string> left = filesIn(documents_);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"notes.tmp-x", "picture.png", "savedData.txt.unread"}));
}

TEST_F(SavedDataTest, TwoCopiesLoadingTogetherEachCountTheirLaunch) {
  writeFile(savedFile(), R"({"appOpenNum":5})");
  SavedData first = store(), second = store();
  first.load();
  second.load();
  first.setNumber("appOpenNum", first.number("appOpenNum") + 1);
  second.setNumber("appOpenNum", second.number("appOpenNum") + 1);
  second.setBool("enableMusic", false);
  // Both stores loaded 5 and hold 6. The first save writes 6. The second finds 6 where it had
  // loaded 5, and must add its own step of one to reach 7, not write its 6 over the other launch.
  ASSERT_TRUE(first.save());
  ASSERT_TRUE(second.save());
  EXPECT_EQ(savedJson()["appOpenNum"], 7);
  EXPECT_EQ(second.number("appOpenNum"), 7);
  EXPECT_EQ(savedJson()["enableMusic"], false) << "the other members are the last saver's";
  // Later saves do not count the launch again.
  ASSERT_TRUE(first.save());
  EXPECT_EQ(savedJson()["appOpenNum"], 7);
  EXPECT_EQ(first.number("appOpenNum"), 7);
}

TEST_F(SavedDataTest, ATemporaryALiveCopyIsWritingIsNotTakenForStale) {
  // A second copy in the middle of a save: it holds the folder's lock from creating its temporary
  // to renaming it over the record.
  const fs::path temporary = documents_ / "savedData.txt.tmp-1-1";
  // These two flags order the threads. locked says that the lock is held and the temporary exists,
  // so the cleaner starts only then. cleanerStarted keeps the writer from renaming before the
  // cleaner is running.
  std::atomic<bool> locked{false}, cleanerStarted{false};
  // Takes the result of the rename, because an exception leaving the thread's function would end
  // the whole program. The test reads it only after joining the writer, so the two threads never
  // touch it at once.
  std::error_code renamed;
  std::thread writer([&] {
    engine::FolderLock lock(documents_.string());
    writeFile(temporary, R"({"appOpenNum":3})");
    locked = true;
    while (!cleanerStarted) std::this_thread::yield();
    // Gives the cleaner time to meet the held lock. If it is slower, it finds the temporary
    // already renamed, and the checks below hold all the same.
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();  // room for the cleaner to reach the lock
    fs::rename(temporary, savedFile(), renamed);
  });
  while (!locked) std::this_thread::yield();
  // The cleaner waits for the lock, so the writer finishes its save first.
  std::thread cleaner([&] {
    cleanerStarted = true;
    engine::removeStaleTemporaries(documents_.string());
  });
  // The writer is joined first because it never waits for the cleaner to finish, whereas the
  // cleaner may be waiting for the writer's lock.
  writer.join();
  EXPECT_FALSE(renamed) << renamed.message();
  cleaner.join();
  EXPECT_EQ(savedJson()["appOpenNum"], 3) << "the live copy's save went through";
  EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace

namespace {

// A second browser tab's record replaced this program's own save before it reached IndexedDB:
// saving over it counts this program's launch again on top of the other's.
TEST_F(SavedDataTest, SavingOverAReplacedRecordCountsThisProgramsLaunchesOnTopOfTheOthers) {
  writeFile(savedFile(), R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":3,"showPopupAt":0})");
  SavedData saved = store();
  saved.load();
  // Remembers the count before this launch was added, here 3. Later it serves as the base for
  // working out how many launches are this program's own.
  const double synced = saved.number("appOpenNum");
  saved.setNumber("appOpenNum", synced + 1);
  ASSERT_TRUE(saved.save());
  // The other tab counted its launch from the same record, and its write replaced this one's.
  writeFile(savedFile(), R"({"enableSounds":true,"enableMusic":false,"enableVoice":true,"enablePromo":true,"appOpenNum":4,"showPopupAt":0})");
  // The store holds 4 and the base is 3, so one launch is its own. Added to the 4 now in the file,
  // that gives 5, where a plain overwrite would leave 4 and lose a launch.
  ASSERT_TRUE(saved.saveOverReplaced(synced));
  EXPECT_EQ(savedJson()["appOpenNum"], 5);
  EXPECT_EQ(saved.number("appOpenNum"), 5);
  // Saved once more without a replacement, nothing is counted twice.
  ASSERT_TRUE(saved.save());
  EXPECT_EQ(savedJson()["appOpenNum"], 5);
}

}  // namespace
