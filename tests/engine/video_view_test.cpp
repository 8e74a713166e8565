/*
 * Plays a short clip through the engine's video views and checks the events, pictures and screen
 * pixels that result, then drives decoders directly. The view tests share a fixture: it puts the
 * clip among the engine's resources, picks inline decoding, and its helper attaches a listener,
 * loads and plays, in that order. Time moves when a test steps frames or waits, so picture numbers
 * follow from 24 pictures a second and 144 pictures, six seconds in all. The decoder tests have no
 * engine and pass playback positions to poll themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/sdl/screenshot.h"
#include "engine/backend/sdl/video_decoder.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineFixture;

const std::string kShippedVideo = std::string(FLINDLE_RESOURCE_DIR) + "/vid.mp4";

// Reads the engine's shared history, not one view's events, so a test with several views would see
// their phases mixed together.
std::vector<std::string> phases(const engine::VideoViews& videos) {
  std::vector<std::string> out;
  for (const auto& record : videos.history()) out.push_back(record.event.phase);
  return out;
}

class VideoViewTest : public EngineFixture {
 protected:
  VideoViewTest() {
    std::filesystem::copy_file(kShippedVideo, resources_.file("vid.mp4"));
    // Inline decoding ties each picture to the engine's steps. With a worker thread, the exact
    // picture numbers below would depend on scheduling.
    engine().videos().setDecoderFactory(engine::videoDecoderFactory(engine::VideoDecoding::Inline));
  }

  std::shared_ptr<engine::VideoView> playing(const std::string& name = "vid.mp4") {
    auto view = engine().videos().newVideo(256, 192, 160, 213.33f);
    // The listener holds a raw pointer because a captured shared_ptr would keep the view alive for
    // as long as the listener is stored. It reads loop when the event arrives, so a test may set
    // the flag before or after playback starts.
    view->addEventListener([this, raw = view.get()](const engine::VideoEvent& event) {
      received.push_back(event);
      if (loop && event.phase == "ended") raw->play();
    });
    view->load(name);
    view->play();
    return view;
  }

  void writeResource(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // view asks for the file.
    std::ofstream(resources_.file(name), std::ios::binary) << bytes;
  }

  std::vector<engine::VideoEvent> received;
  bool loop = false;
};

TEST_F(VideoViewTest, PlaysThePicturesOnTheEngineClockAndEndsOnce) {
  auto view = playing();
  frames(1);
  ASSERT_EQ(phases(engine().videos()), (std::vector<std::string>{"ready"}));
  ASSERT_TRUE(view->frame());
  EXPECT_EQ(view->frame()->number, 1u);
  EXPECT_EQ(view->frame()->width, 360);
  EXPECT_EQ(view->frame()->height, 480);

  waitMs(1000);
  // 24 pictures a second: one second in, the 25th is on show.
  EXPECT_EQ(view->frame()->number, 25u);
  waitMs(6000);
  EXPECT_EQ(phases(engine().videos()), (std::vector<std::string>{"ready", "ended"}));
  EXPECT_FALSE(view->isPlaying());
  EXPECT_EQ(view->frame()->number, 144u) << "the last picture stays";
  // Entry 1 is "ended": 144 pictures at 24 a second last 6000 ms. The 40 ms of slack is just under
  // one picture's 41.7 ms.
  EXPECT_NEAR(engine().videos().history()[1].timeMs, 6000, 40);
}

TEST_F(VideoViewTest, AListenerThatPlaysOnEndedLoopsFromTheFirstPicture) {
  loop = true;
  auto view = playing();
  waitMs(6100);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].phase, "ended");
  frames(2);
  EXPECT_TRUE(view->isPlaying());
  // About 100 ms and two frames have passed since the restart. At 41.7 ms a picture, number 5
  // stays on until about 208 ms.
  EXPECT_LE(view->frame()->number, 5u) << "back at the start, not held on the last picture";
  waitMs(6000);
  EXPECT_EQ(phases(engine().videos()), (std::vector<std::string>{"ready", "ended", "ended"}));
}

TEST_F(VideoViewTest, TheSameRunShowsTheSamePictures) {
  std::vector<std::vector<std::uint8_t>> first, second;
  // Both passes use one engine, so the second starts later on its clock. Equal pictures therefore
  // also show that playback counts from the view's own start.
  for (auto* pictures : {&first, &second}) {
    auto view = playing();
    for (int i = 0; i < 5; ++i) {
      waitMs(370);
      pictures->push_back(view->frame()->rgba);
    }
    view->removeSelf();
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]) << "the pictures move";
}

TEST_F(VideoViewTest, PauseHoldsThePictureAndPlayGoesOn) {
  auto view = playing();
  waitMs(500);
  view->pause();
  std::uint64_t held = view->frame()->number;
  waitMs(500);
  EXPECT_EQ(view->frame()->number, held);
  view->play();
  waitMs(500);
  EXPECT_GT(view->frame()->number, held);
}

TEST_F(VideoViewTest, RemovalTakesThePictureOffAndSilencesTheListener) {
  auto view = playing();
  frames(2);
  ASSERT_EQ(display().overlay().numChildren(), 1u);
  view->removeSelf();
  EXPECT_EQ(display().overlay().numChildren(), 0u);
  // Seven seconds outlast the six-second clip, so an "ended" still pending would have arrived by
  // now. The one event received is "ready".
  waitMs(7000);
  EXPECT_EQ(received.size(), 1u) << "no 'ended' after removal";
  EXPECT_EQ(engine().videos().liveCount(), 0u);
}

TEST_F(VideoViewTest, FilesThatCannotBePlayedReportAnErrorWithAMessage) {
  std::string shipped;
  {
    std::ifstream in(kShippedVideo, std::ios::binary);
    shipped.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string headless = shipped;
  // Swapping 64 bytes for 64 zeros spoils the start of the file but keeps its length and the
  // position of everything after it.
  headless.replace(0, 64, std::string(64, '\0'));
  writeResource("garbage.mp4", std::string(5000, 'x'));
  writeResource("noHeader.mp4", headless);
  writeResource("empty.mp4", "");
  for (const char* name : {"garbage.mp4", "noHeader.mp4", "empty.mp4", "absent.mp4"}) {
    SCOPED_TRACE(name);
    // The listeners of all four views append to the same vector, so it must be emptied before each
    // name.
    received.clear();
    auto view = playing(name);
    waitMs(200);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].phase, "failed");
    EXPECT_NE(received[0].errorCode, 0);
    EXPECT_FALSE(received[0].errorMessage.empty());
    EXPECT_FALSE(view->frame());
    view->removeSelf();
  }
}

// The browser writes the trailer only after the first screen: a video of a resource named as
// arriving waits for its file instead of failing, and plays once the file is there.
TEST_F(VideoViewTest, AnArrivingVideoWaitsForItsFileInsteadOfFailing) {
  engine::EngineOptions options{resources_.path(), documents_.path(), {}};
  options.arrivingResources = {"later.mp4"};
  // Arriving names are given at construction, so the fixture's engine cannot serve here. This
  // second engine shares its platform and folders but needs its own decoder factory.
  engine::Engine late(platform_, options);
  late.videos().setDecoderFactory(engine::videoDecoderFactory(engine::VideoDecoding::Inline));
  auto view = late.videos().newVideo(256, 192, 160, 213.33f);
  view->load("later.mp4");
  view->play();
  for (int i = 0; i < 12; ++i) late.step();
  EXPECT_TRUE(phases(late.videos()).empty()) << "no failure while its file is on its way";
  EXPECT_FALSE(view->frame());

  std::filesystem::copy_file(kShippedVideo, resources_.file("later.mp4"));
  for (int i = 0; i < 3; ++i) late.step();
  EXPECT_EQ(phases(late.videos()), (std::vector<std::string>{"ready"}));
  EXPECT_TRUE(view->frame());
}

TEST_F(VideoViewTest, AnEngineWithoutADecoderReportsAnError) {
  engine().videos().setDecoderFactory(nullptr);
  // The returned handle is dropped at once, yet the failure must still reach the listener.
  playing();
  frames(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].phase, "failed");
}

TEST_F(VideoViewTest, ThePictureIsDrawnAboveTheWholeDisplayList) {
  // Centred at 256,192 and 512 by 384 in size, the red cover fills the stage. The video spans
  // about 176 to 336 across and 85 to 299 down, so the canvas centre lies inside it and pixel
  // 10,10 outside.
  auto cover = display().newRect(nullptr, 256, 192, 512, 384);
  cover->tint = engine::Color::rgb255(255, 0, 0);
  auto view = playing();
  engine::SoftwareCanvas canvas(engine().area(), platform_.fonts());
  ASSERT_TRUE(canvas.ok());
  waitMs(500);
  canvas.render(display());
  const int cx = canvas.width() / 2, cy = canvas.height() / 2;
  std::uint32_t early = canvas.pixel(cx, cy);
  EXPECT_NE(early, 0xFF0000FFu) << "the video covers the stage";
  EXPECT_EQ(canvas.pixel(10, 10), 0xFF0000FFu) << "outside its rectangle the stage shows";

  waitMs(2000);
  canvas.render(display());
  std::vector<std::uint32_t> before, after;
  waitMs(100);
  // The canvas keeps its last rendering until render is called again, so these eleven samples
  // still show the picture from before the 100 ms wait.
  for (int dy = -40; dy <= 40; dy += 8) before.push_back(canvas.pixel(cx, cy + dy));
  canvas.render(display());
  for (int dy = -40; dy <= 40; dy += 8) after.push_back(canvas.pixel(cx, cy + dy));
  EXPECT_NE(before, after) << "a later frame shows another picture";

  view->removeSelf();
  canvas.render(display());
  EXPECT_EQ(canvas.pixel(cx, cy), 0xFF0000FFu);
}

// On a worker thread: the same events, in the same order, with real waiting.
// The platforms' decoders come from the video module, opened on the first one asked for.
TEST(VideoModuleTest, ThePlatformsDecoderIsLoadedOnDemandAndDecodesTheFile) {
  engine::HeadlessPlatform platform(testing_support::deviceWithScreen(1024, 768), 1700000000);
  // The second round asks for a decoder once the module is already open, which must work as well
  // as the first.
  for (int decoder = 0; decoder < 2; ++decoder) {
    SCOPED_TRACE(decoder);
    auto made = platform.newVideoDecoder();
    ASSERT_TRUE(made) << "the video module did not load";
    made->open(kShippedVideo);
    engine::VideoPoll poll = made->poll(0);
    ASSERT_EQ(poll.state, engine::VideoState::Ready) << poll.error;
    ASSERT_TRUE(poll.frame);
    EXPECT_EQ(poll.frame->width, 360);
  }
}

TEST(ThreadedVideoDecoderTest, OpensDecodesAndEndsOffTheCallingThread) {
  auto decoder = engine::makeVideoDecoder(engine::VideoDecoding::Threaded);
  decoder->open(kShippedVideo);
  engine::VideoPoll poll;
  while ((poll = decoder->poll(0)).state == engine::VideoState::Opening)
    std::this_thread::yield();
  ASSERT_EQ(poll.state, engine::VideoState::Ready);
  ASSERT_TRUE(poll.frame);
  EXPECT_EQ(poll.frame->number, 1u);

  std::uint64_t last = 0;
  // Position advances 16.7 ms a pass whatever the real time, so the worker may lag. A poll may
  // then bring no frame, and numbers may repeat or skip but must not go back.
  for (double position = 0; !poll.ended; position += 1000.0 / 60) {
    poll = decoder->poll(position);
    if (poll.frame) {
      EXPECT_GE(poll.frame->number, last);
      last = poll.frame->number;
    }
    std::this_thread::yield();
  }
  EXPECT_TRUE(poll.ended);
  EXPECT_EQ(last, 144u);

  decoder->rewind();
  // After a rewind the first frame handed out must be number 1; a picture left from the earlier
  // pass would fail the check below.
  while (!(poll = decoder->poll(0)).frame)
    std::this_thread::yield();
  ASSERT_TRUE(poll.frame);
  EXPECT_EQ(poll.frame->number, 1u);
  EXPECT_FALSE(poll.ended);
}

TEST(ThreadedVideoDecoderTest, ADamagedFileFails) {
  testing_support::TempDir dir;
  std::ofstream(dir.file("bad.mp4"), std::ios::binary) << std::string(3000, 'x');
  auto decoder = engine::makeVideoDecoder(engine::VideoDecoding::Threaded);
  decoder->open(dir.file("bad.mp4"));
  engine::VideoPoll poll;
  // The assignment inside the condition leaves the first result that is not Opening in poll for
  // the checks that follow.
  while ((poll = decoder->poll(0)).state == engine::VideoState::Opening)
    std::this_thread::yield();
  EXPECT_EQ(poll.state, engine::VideoState::Failed);
  EXPECT_FALSE(poll.error.empty());
}

}  // namespace
