// Saves that cannot happen say why under --verbose, in the words that fit, and leave the record on
// disk as it was: a documents folder that is a file, a loop of symbolic links, read-only, or on a
// full disk (the last two on a small file system of its own, mounted in a user namespace).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::TempDir;

const char* const kRecord =
    R"({"enableSounds":false,"enableMusic":true,"enableVoice":true,"enablePromo":true,"appOpenNum":7,"showPopupAt":0})";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> headless(const TempDir& work, const std::string& documents) {
  writeFile(work.file("script.txt"), "wait 4000\n");
  return {FLINDLE_BINARY, "--headless", "--verbose", "--edition", "iTunes", "--script", work.file("script.txt"),
          "--resources", FLINDLE_RESOURCE_DIR, "--documents", documents};
}

TEST(FailedSaves, ADocumentsFolderThatIsAFileOrASymlinkLoopIsNamedForWhatItIs) {
  struct Case {
    const char* name;
    const char* words;
  };
  for (const Case& c : {Case{"a file", "not saved: a part of its path is not a folder"},
                        Case{"a loop", "not saved: its path runs in a loop of symbolic links"}}) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const std::string documents = work.file("docs");
    if (std::string(c.name) == "a file") {
      writeFile(documents, "not a folder");
    } else {
      fs::create_symlink(work.file("other"), documents);
      fs::create_symlink(documents, work.file("other"));
    }
    ProgramResult run = testing_support::runProgram(headless(work, documents), work.file("err.txt"));
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << "a save that fails does not stop the game";
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("kept aside"), std::string::npos) << "there is no record to keep aside: " << run.err;
    if (std::string(c.name) == "a file") {
      EXPECT_EQ(readFile(documents), "not a folder");
    }
  }
}

bool canMountInUserNamespace() {
  return std::system("unshare --user --map-root-user --mount sh -c 'mount -t tmpfs tmpfs /mnt' >/dev/null 2>&1") == 0;
}

TEST(FailedSaves, AReadOnlyFolderOrAFullDiskSaysSoAndLeavesTheRecord) {
  if (!canMountInUserNamespace()) GTEST_SKIP() << "needs unshare with a user and mount namespace (util-linux)";
  struct Case {
    const char* name;
    const char* prepare;  // run inside the namespace, after the record is written to the new file system
    const char* words;
  };
  const Case cases[] = {
      {"read-only", "mount -o remount,ro \"$d\"", "not saved: its folder is on a read-only file system"},
      {"full", "{ dd if=/dev/zero of=\"$d/filler\" bs=4k 2>/dev/null; true; }", "not saved: the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir work;
    const std::string documents = work.file("docs");
    fs::create_directories(documents);
    writeFile(work.file("record.json"), kRecord);
    // sh -c COMMAND sh DOCUMENTS RECORD AFTER PROGRAM...: the program runs on the new file system,
    // and the record is copied out before the namespace (and its mount) goes.
    const std::string command =
        std::string("d=\"$1\"; r=\"$2\"; a=\"$3\"; shift 3; ") +
        "mount -t tmpfs -o size=64k tmpfs \"$d\" && cp \"$r\" \"$d/savedData.txt\" && " + c.prepare +
        " && \"$@\"; status=$?; cp \"$d/savedData.txt\" \"$a\"; exit $status";
    std::vector<std::string> args = {"/usr/bin/unshare", "--user", "--map-root-user", "--mount", "sh", "-c", command, "sh",
                                     documents, work.file("record.json"), work.file("after.json")};
    for (const std::string& arg : headless(work, documents)) args.push_back(arg);
    ProgramResult run = testing_support::runProgram(args, work.file("err.txt"));
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
    EXPECT_EQ(readFile(work.file("after.json")), kRecord) << "the last good record stays";
  }
}

}  // namespace
