// The program itself, run as a user would run it headless: scripts in, JSON lines out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/files.h"
#include "engine/storage/json.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::TempDir;

// The status stays -1 if the program could not be started or did not exit by itself, so it can't
// be mistaken for an exit code.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
  // Lines that don't parse as a JSON object are left out without notice, so the result can be
  // shorter than the output.
  std::vector<engine::Json> lines() const {
    std::vector<engine::Json> result;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
      if (auto json = engine::parseJsonObject(line)) result.push_back(*json);
    return result;
  }
};

// Keeps a value with spaces, such as Google Play, one argument for the shell. The text itself must
// hold no single quote, which would end the quoting early.
std::string quote(const std::string& text) { return "'" + text + "'"; }

// Writes the script into the work folder, runs the program through the shell and collects its
// output, its errors and its exit code. The caller adds the remaining options in args, already
// quoted where they need it.
RunResult runFlindle(const TempDir& work, const std::string& script, const std::string& args) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before the program reads it.
  std::ofstream(work.file("script.txt")) << script;
  // popen's pipe carries standard output only, so the errors go to a file and stay apart from the
  // JSON lines.
  std::string command = std::string(FLINDLE_BINARY) + " --headless --script " + quote(work.file("script.txt")) +
                        " --resources " + quote(FLINDLE_RESOURCE_DIR) + " " + args + " 2> " +
                        quote(work.file("stderr.txt"));
  RunResult run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  // The output has been read to its end before this, and pclose waits for the program to finish,
  // so stderr.txt is complete when it is read below.
  int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  engine::readWholeFile(work.file("stderr.txt"), run.err);
  return run;
}

// Gives -1 when the text isn't a JSON object or has no appOpenNum, which no count of launches can
// equal.
int savedLaunches(const std::string& documents) {
  std::string text;
  engine::readWholeFile(documents + "/savedData.txt", text);
  auto json = engine::parseJsonObject(text);
  return json ? json->value("appOpenNum", -1) : -1;
}

// Both runs of an edition share one documents folder, so the second finds the first one's record
// and must bring the count from 1 to 2.
TEST(RunnerTest, EveryEditionReachesItsFirstScreenAndCountsItsLaunches) {
  struct Case {
    const char* edition;
    const char* firstScreen;  // the stores that advertise open their promotion offer on the first launches
  };
  const Case cases[] = {{"Google Play", "PromoMenu"}, {"Amazon", "PromoMenu"}, {"Amazon FTV", "title"},
                        {"iTunes", "title"},          {"Samsung", "title"},    {"Ouya", "title"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition);
    // A new folder for each edition, or the counts would run on from the edition before.
    TempDir work;
    std::string args = "--edition " + quote(c.edition) + " --documents " + quote(work.file("docs"));
    std::string script = std::string("wait 4000\nexpect-state ") + c.firstScreen + "\n";
    RunResult first = runFlindle(work, script, args);
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(savedLaunches(work.file("docs")), 1);
    RunResult second = runFlindle(work, script, args);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(savedLaunches(work.file("docs")), 2);
  }
  // With the offer followed once, the plain title comes in every edition.
  TempDir work;
  // The record starts at three launches with showPromoUpfront false, so this run must show the
  // title and save 4.
  std::ofstream(work.file("seen.json"))
      << R"({"enableSounds":true,"enableMusic":true,"enableVoice":true,)"
      << R"("enablePromo":true,"appOpenNum":3,"showPopupAt":0,"showPromoUpfront":false})";
  // copy_file doesn't create folders, and the program hasn't run yet to make this one.
  engine::makeDirectories(work.file("docs"));
  std::filesystem::copy_file(work.file("seen.json"), work.file("docs/savedData.txt"));
  RunResult run = runFlindle(work, "wait 4000\nexpect-state title\n", "--documents " + quote(work.file("docs")));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(savedLaunches(work.file("docs")), 4);
}

TEST(RunnerTest, OutputIsJsonLinesWithTimeAndTypeAndTheSameRunGivesTheSameLines) {
  const std::string script = "# start-up\nwait 1500\ndump\nkey left down\ntouch 100 100 began\nwait 10\ndump\n";
  // Two folders, so the second run is a first launch as well and finds no record from the first.
  TempDir a, b;
  // Both runs are given the same clock start, so that the whole outputs can be compared as text.
  RunResult first = runFlindle(a, script, "--clock-start 1234 --documents " + quote(a.file("docs")));
  RunResult second = runFlindle(b, script, "--clock-start 1234 --documents " + quote(b.file("docs")));
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  auto lines = first.lines();
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_TRUE(line.contains("t") && line["t"].is_number_integer());
    EXPECT_TRUE(line.contains("type") && line["type"].is_string());
  }
  EXPECT_EQ(lines.front()["type"], "state");
  EXPECT_EQ(lines.front()["state"], "title");
  bool sawMusic = false, sawDump = false;
  for (const auto& line : lines) {
    if (line["type"] == "audio" && line.value("clip", "") == "Audio/introMenu.mp3") sawMusic = true;
    // Stops at the first dump, taken at 1500 ms; the second comes after a further wait of 10 ms
    // and would fail the time check. The music line therefore counts only if it is printed before
    // that dump.
    if (line["type"] == "dump") {
      sawDump = true;
      EXPECT_EQ(line["t"], 1500);
      EXPECT_EQ(line["state"], "title");
      EXPECT_EQ(line["buttonsActive"], false);
      EXPECT_TRUE(line["objects"].is_array());
      EXPECT_TRUE(line["texts"].is_array());
      break;
    }
  }
  EXPECT_TRUE(sawMusic);
  EXPECT_TRUE(sawDump);
}

TEST(RunnerTest, AFailedLineEndsTheRunWithItsReason) {
  struct Case {
    const char* script;
    const char* reason;
  };
  const Case cases[] = {
      {"wait 100\nexpect-state game\n", "line 2: expected state game, found title"},
      {"tap nothingSoNamed\n", "line 1: no visible, touchable object named \"nothingSoNamed\""},
      {"jump 3\n", "line 1: unknown command \"jump\""},
      {"wait soon\n", "line 1: wait wants a number of milliseconds"},
      {"answer-alert 1\n", "line 1: no alert on screen"},
      {"touch 1 2 pressed\n", "line 1: touch wants X Y and began, moved, ended or cancelled"},
  };
  for (const Case& c : cases) {
    TempDir work;
    RunResult run = runFlindle(work, c.script, "--documents " + quote(work.file("docs")));
    EXPECT_NE(run.status, 0) << c.script;
    // The reason is searched for within the error output, so other text around it doesn't matter.
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  }
  TempDir work;
  // The script alone would succeed, so the status of 2 comes from the unknown edition.
  EXPECT_EQ(runFlindle(work, "wait 10\n", "--edition Nintendo").status, 2);
}

// Reads a pixel of a PNG as 0xRRGGBB.
std::uint32_t pixelAt(const std::string& png, int x, int y, int* width = nullptr, int* height = nullptr) {
  // On a failed load the result has bits above the 24 colour bits, so it equals no real pixel, and
  // width and height are left as the caller set them. The screenshot test starts them at 0 and so
  // notices.
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return 0xFFFFFFFF;
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, so p[0] to p[2] can be read
  // without regard to the PNG's own format.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (width) *width = rgba->w;
  if (height) *height = rgba->h;
  // A row is pitch bytes long, which can be more than four bytes times the width.
  const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  std::uint32_t value = (p[0] << 16) | (p[1] << 8) | p[2];
  SDL_FreeSurface(rgba);
  return value;
}

TEST(RunnerTest, ScreenshotsPlaceTheContentAreaForEachScreenShape) {
  struct Case {
    const char* screen;
    int width, height;
  };
  // The shapes are 4:3, 16:9 and 3:2.
  for (const Case& c : {Case{"1024x768", 1024, 768}, Case{"1920x1080", 1920, 1080}, Case{"2160x1440", 2160, 1440}}) {
    SCOPED_TRACE(c.screen);
    TempDir work;
    std::string logo = work.file("logo.png"), title = work.file("title.png");
    // The waits add up: the logo is taken at 1000 ms and the title at 4000 ms.
    RunResult run = runFlindle(work, "wait 1000\nscreenshot " + logo + "\nwait 3000\nscreenshot " + title + "\n",
                               std::string("--screen ") + c.screen + " --documents " + quote(work.file("docs")));
    ASSERT_EQ(run.status, 0) << run.err;
    int w = 0, h = 0;
    // Called only for the size; the pixel is ignored.
    pixelAt(title, 0, 0, &w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // The 900-wide background reaches into the bands, so no screen edge is left black.
    for (auto [x, y] : {std::pair{2, c.height / 2}, std::pair{c.width - 3, c.height / 2}, std::pair{c.width / 2, 2},
                        std::pair{c.width / 2, c.height - 3}})
      EXPECT_NE(pixelAt(title, x, y), 0u) << x << "," << y;
    // The logo, centred on the content area, shows at the screen's centre until it fades.
    EXPECT_NE(pixelAt(logo, c.width / 2, c.height / 2), pixelAt(title, c.width / 2, c.height / 2));
  }
}

}  // namespace

namespace {

// Runs without --headless and without a script, so --quit-after-ms is what ends the program.
TEST(WindowTest, TheDesktopProgramRunsOnTheRealBackendAndCountsItsLaunch) {
  TempDir work;
  // ctest sets the offscreen video and dummy audio drivers for this process and its children.
  std::string command = std::string(FLINDLE_BINARY) + " --resources " + quote(FLINDLE_RESOURCE_DIR) +
                        " --window 800x600 --quit-after-ms 2500 --documents " + quote(work.file("docs")) + " 2> " +
                        quote(work.file("stderr.txt"));
  int status = std::system(command.c_str());
  std::string err;
  engine::readWholeFile(work.file("stderr.txt"), err);
  // WEXITSTATUS has a meaning only if the program exited by itself, so this comes first.
  ASSERT_TRUE(WIFEXITED(status)) << err;
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_EQ(savedLaunches(work.file("docs")), 1);
}

}  // namespace
