// The headless runner's script lines read strictly, and SIGTERM and SIGINT ending a run (headless:
// a non-zero status and a line on stderr; a window: closed as its close button closes it).
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ProgramResult;
using testing_support::RunningProgram;
using testing_support::TempDir;

std::vector<std::string> headless(const TempDir& work, const std::string& script) {
  std::ofstream(work.file("script.txt"), std::ios::binary) << script;
  return {FLINDLE_BINARY, "--headless",  "--script",   work.file("script.txt"), "--resources",
          FLINDLE_RESOURCE_DIR, "--documents", work.file("docs")};
}

int savedLaunches(const std::string& documents) {
  std::string text;
  engine::readWholeFile(documents + "/savedData.txt", text);
  auto json = engine::parseJsonObject(text);
  return json ? json->value("appOpenNum", -1) : -1;
}

// Numbers out of range are refused, never wrapped into range; nan, inf and NUL bytes are refused;
// each bad line ends the run with its number, and a long one is not echoed whole.
TEST(RunnerInput, BadNumbersNulBytesAndLongLinesEndTheRunWithTheLineNumber) {
  struct Case {
    std::string script;
    const char* reason;  // null: the script runs to its end
  };
  const std::string wantsSize = "resize wants a width and a height in pixels, from 1 to 16384";
  const std::string wantsCode = "code:N wants a whole number from 0 to 2147483647";
  const Case cases[] = {
      {"resize 4294968320 -4294966528\n", wantsSize.c_str()},
      {"resize 1024 -768\n", wantsSize.c_str()},
      {"resize 0 768\n", wantsSize.c_str()},
      {"resize 1024 16385\n", wantsSize.c_str()},
      {"resize 1024x 768\n", wantsSize.c_str()},
      {"answer-alert 4294967297\n", "answer-alert wants a button number from 1"},
      {"answer-alert 0\n", "answer-alert wants a button number from 1"},
      {"key code:4294967336 down\n", wantsCode.c_str()},
      {"key code:-1 down\n", wantsCode.c_str()},
      {"wait nan\n", "wait wants a number of milliseconds"},
      {"wait inf\n", "wait wants a number of milliseconds"},
      {"wait 1e999\n", "wait wants a number of milliseconds"},
      {"touch 10 nan began\n", "touch wants X Y"},
      {"touch 1e39 10 began\n", "touch wants X Y"},
      {std::string("wait 10\0 and then 1000000 more\n", 31), "a NUL byte in the line"},
      {std::string("dump\0\n", 6), "a NUL byte in the line"},
      {"wait 10\n# fine\nwait -inf\n", "line 3: wait wants"},
      // At the edges of each range, the lines run.
      {"resize 1 16384\nresize 16384 1\nkey code:2147483647 down\nkey code:0 up\nwait 0.5\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    TempDir work;
    ProgramResult run = testing_support::runProgram(headless(work, c.script), work.file("err.txt"));
    ASSERT_TRUE(run.exited);
    if (!c.reason) {
      EXPECT_EQ(run.exitStatus, 0) << run.err;
      continue;
    }
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    if (std::string(c.reason).rfind("line ", 0) != 0) {
      EXPECT_NE(run.err.find("line 1: "), std::string::npos) << run.err;
    }
  }

  TempDir work;
  const std::string longName(5 << 20, 'x');
  ProgramResult run = testing_support::runProgram(headless(work, "tap " + longName + "\n"), work.file("err.txt"));
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("line 1: no visible, touchable object named \"xxxx"), std::string::npos) << run.err.size();
  EXPECT_LT(run.err.size(), 1000u) << "the reason is cut";
}

// Each signal is sent once the launch has been counted and saved, as seen in the program's own
// output: the headless run stops with a non-zero status and says why; the window closes as its
// close button closes it, and either way the record stays as saved.
TEST(RunnerSignals, SigtermAndSigintEndTheHeadlessRunnerAndCloseTheWindow) {
  for (int number : {SIGTERM, SIGINT}) {
    const std::string name = number == SIGTERM ? "SIGTERM" : "SIGINT";
    SCOPED_TRACE(name);
    {
      TempDir work;
      // The promotion offer opens after the launch is saved; the wait would last for days.
      std::vector<std::string> args = headless(work, "wait 1000000000\n");
      args.insert(args.end(), {"--edition", "Google Play"});
      RunningProgram program(args, work.file("err.txt"));
      ASSERT_TRUE(program.started());
      ASSERT_TRUE(program.waitForLine("\"state\":\"PromoMenu\""));
      program.signal(number);
      ProgramResult run = program.finish();
      ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
      EXPECT_EQ(run.exitStatus, 128 + number);
      EXPECT_NE(run.err.find("line 1: stopped by " + name), std::string::npos) << run.err;
      EXPECT_EQ(savedLaunches(work.file("docs")), 1);
    }
    {
      TempDir work;
      // ctest sets the offscreen video and dummy audio drivers for this process and its children.
      RunningProgram program({FLINDLE_BINARY, "--resources", FLINDLE_RESOURCE_DIR, "--window", "640x480", "--verbose",
                              "--documents", work.file("docs")},
                             work.file("out.txt"), RunningProgram::Watch::Stderr);
      ASSERT_TRUE(program.started());
      ASSERT_TRUE(program.waitForLine("first screen open to input"));
      program.signal(number);
      ProgramResult run = program.finish();
      ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
      EXPECT_EQ(run.exitStatus, 0) << run.err;
      EXPECT_EQ(savedLaunches(work.file("docs")), 1);
    }
  }
}

}  // namespace
