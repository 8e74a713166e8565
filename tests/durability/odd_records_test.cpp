// The real program, headless, on records it will not read: a valid record larger than the read
// limit, and a named pipe in place of the record and of the stored promotion document. It must
// never destroy such a record (it is kept aside before the first save), and never wait on a pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/durability/kill_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::TempDir;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

bool isFifo(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool isRegular(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class OddRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(documents());
    // Past the title's start-up: the launch is counted and saved.
    writeFile(work_.file("script.txt"), "wait 4000\n");
  }
  std::string documents() const { return work_.file("docs"); }
  std::string record() const { return documents() + "/savedData.txt"; }
  std::string command() const {
    return std::string(FLINDLE_BINARY) + " --headless --verbose --edition iTunes --documents '" + documents() +
           "' --script '" + work_.file("script.txt") + "' >'" + work_.file("out.txt") + "' 2>'" +
           work_.file("err.txt") + "'";
  }
  TempDir work_;
};

TEST_F(OddRecords, AValidRecordLargerThanTheReadLimitIsKeptAsideNotOverwritten) {
  nlohmann::json big = {{"enableSounds", false},
                        {"enableMusic", false},
                        {"enableVoice", true},
                        {"enablePromo", false},
                        {"appOpenNum", 41},
                        {"showPopupAt", 0},
                        {"notes", std::string(1536 * 1024, 'n')}};
  const std::string original = big.dump();
  writeFile(record(), original);

  ASSERT_EQ(std::system(command().c_str()), 0) << readFile(work_.file("err.txt"));

  EXPECT_TRUE(readFile(record() + ".unread") == original) << "the parents' record is kept aside, byte for byte";
  nlohmann::json saved = nlohmann::json::parse(readFile(record()), nullptr, false);
  EXPECT_TRUE(saved.is_object()) << "a new whole record is saved in its place";
  const std::string err = readFile(work_.file("err.txt"));
  EXPECT_NE(err.find("kept aside as " + record() + ".unread"), std::string::npos) << err;

  // A second launch reads the new record and leaves the kept one alone.
  ASSERT_EQ(std::system(command().c_str()), 0);
  EXPECT_TRUE(readFile(record() + ".unread") == original);
  EXPECT_FALSE(std::filesystem::exists(record() + ".unread.2"));
}

TEST_F(OddRecords, APipeInPlaceOfTheRecordOrTheStoredPromotionDocumentIsTreatedAsDamaged) {
  const std::string stored = documents() + "/promokitSettings.txt";
  ASSERT_EQ(::mkfifo(record().c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(stored.c_str(), 0644), 0);

  pid_t pid = durability::spawnWithOutput({FLINDLE_BINARY, "--headless", "--edition", "iTunes", "--documents",
                                           documents(), "--script", work_.file("script.txt")},
                                          work_.file("out.txt"));
  ASSERT_GT(pid, 0);
  // The run ends by its own progress. Should it open a pipe and wait for a writer, the test opens
  // the pipe's other end once (which lets it go on, reading nothing): it is then seen that it
  // waited, and it still ends, so this test never hangs either way.
  int status = 0;
  int writersOpened = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    for (const std::string& pipe : {record(), stored}) {
      if (!isFifo(pipe)) continue;
      int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ++writersOpened;
        ::close(fd);
      }
    }
    std::this_thread::yield();
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_TRUE(isFifo(record() + ".unread")) << "the pipe in place of the record is kept aside";
  EXPECT_TRUE(isRegular(record()));
  EXPECT_TRUE(nlohmann::json::parse(readFile(record()), nullptr, false).is_object());
  EXPECT_TRUE(isRegular(stored)) << "the stored promotion document is written anew";
}

}  // namespace
