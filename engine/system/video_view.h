#pragma once
// A native-style video view: plays a video file in a rectangle drawn above the whole display list
// (below alerts), and reports "ready", "ended" and failures to one listener on the event thread.
// A view that has ended starts again from the beginning when told to play, so a listener that
// plays on "ended" loops it. Removing the view stops it for good and silences its listener.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/system/video_source.h"

namespace engine {

class Resources;

struct VideoEvent {
  std::string phase;  // "ready", "ended", or "failed" with an error code
  int errorCode = 0;  // non-zero on failure
  std::string errorMessage;
};

// What a renderer draws for a video view: the current picture stretched over the view's rectangle.
class VideoSurface : public Image {
 public:
  VideoSurface(float width, float height) : Image("video", "", width, height) {}
  const std::shared_ptr<const VideoFrame>& frame() const { return frame_; }
  void setFrame(std::shared_ptr<const VideoFrame> frame) { frame_ = std::move(frame); }

 private:
  std::shared_ptr<const VideoFrame> frame_;
};

class VideoView {
 public:
  using Listener = std::function<void(const VideoEvent&)>;

  // Give a full path, or a resource name to look up in the resource directory.
  void load(const std::string& pathOrResourceName);
  void play();
  void pause();
  void addEventListener(Listener listener) { listener_ = std::move(listener); }
  void removeEventListener() { listener_ = nullptr; }
  void removeSelf();

  bool isPlaying() const { return playing_; }
  bool isRemoved() const { return removed_; }
  double positionMs() const { return positionMs_; }
  // The picture on show, null before the first.
  const std::shared_ptr<const VideoFrame>& frame() const { return surface_->frame(); }
  const std::shared_ptr<VideoSurface>& surface() const { return surface_; }

  VideoView(std::shared_ptr<VideoSurface> surface, const Resources& resources, VideoDecoderFactory factory);

 private:
  friend class VideoViews;
  void advance(double frameMs, const std::function<void(const VideoEvent&)>& record);
  void open(const std::string& pathOrResourceName, const std::string& path);
  void deliver(const VideoEvent& event, const std::function<void(const VideoEvent&)>& record);

  std::shared_ptr<VideoSurface> surface_;
  const Resources& resources_;
  VideoDecoderFactory factory_;
  std::unique_ptr<VideoDecoder> decoder_;
  Listener listener_;
  std::string pendingError_;
  std::string arrivingName_;  // a resource still arriving, opened once its file is there
  double positionMs_ = 0;
  bool playing_ = false;
  bool ready_ = false;
  bool ended_ = false;
  bool failed_ = false;
  bool removed_ = false;
};

// Every video view of an engine. Views advance once per frame on the engine's clock, so on a
// virtual clock the same run always shows the same pictures.
class VideoViews {
 public:
  struct Record {
    double timeMs;
    VideoEvent event;
  };

  VideoViews(const Resources& resources, Group& layer) : resources_(resources), layer_(layer) {}
  ~VideoViews();
  VideoViews(const VideoViews&) = delete;
  VideoViews& operator=(const VideoViews&) = delete;

  // Without a factory every load fails with an error event.
  void setDecoderFactory(VideoDecoderFactory factory) { factory_ = std::move(factory); }
  // A view centred at (x, y) in content units.
  std::shared_ptr<VideoView> newVideo(float x, float y, float width, float height);
  void advance(double nowMs, double frameMs);

  size_t liveCount() const;
  // Every event delivered, in order, with the engine time it came at.
  const std::vector<Record>& history() const { return history_; }

 private:
  const Resources& resources_;
  Group& layer_;
  VideoDecoderFactory factory_;
  std::vector<std::shared_ptr<VideoView>> views_;
  std::vector<Record> history_;
  double nowMs_ = 0;
};

}  // namespace engine
