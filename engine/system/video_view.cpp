/*
 * Plays video files a frame at a time: advance moves each view's position, polls its decoder for
 * the picture there and hands it to the surface. load and open do not call the listener; they
 * store a failure in pendingError_, and the next advance reports it. A failed view stays idle
 * until load resets it. Each event enters the history before the listener gets it.
 */
#include "engine/system/video_view.h"

#include <algorithm>
#include <filesystem>

#include "engine/storage/resources.h"

namespace engine {

VideoView::VideoView(std::shared_ptr<VideoSurface> surface, const Resources& resources, VideoDecoderFactory factory)
    : surface_(std::move(surface)), resources_(resources), factory_(std::move(factory)) {}

// Resets all playback state except playing_ and the listener, so a play() made before load still
// counts and the new file starts by itself when ready.
void VideoView::load(const std::string& pathOrResourceName) {
  if (removed_) return;
  decoder_.reset();
  surface_->setFrame(nullptr);
  pendingError_.clear();
  arrivingName_.clear();
  positionMs_ = 0;
  ready_ = ended_ = failed_ = false;

  // Taking an error code keeps the file test from throwing. A path that is not absolute, or not a
  // regular file, is looked up as a resource name.
  std::error_code error;
  std::string path = std::filesystem::path(pathOrResourceName).is_absolute() &&
                             std::filesystem::is_regular_file(pathOrResourceName, error)
                         ? pathOrResourceName
                         : resources_.find(pathOrResourceName);
  if (path.empty() && resources_.isArriving(pathOrResourceName)) {
    // Its file comes after the first screen (the browser's later package): looked for again each
    // frame, the view showing nothing meanwhile rather than failing.
    arrivingName_ = pathOrResourceName;
    return;
  }
  open(pathOrResourceName, path);
}

void VideoView::open(const std::string& pathOrResourceName, const std::string& path) {
  if (path.empty()) {
    pendingError_ = "The video file " + pathOrResourceName + " cannot be found.";
    return;
  }
  if (factory_) decoder_ = factory_();
  if (!decoder_) {
    pendingError_ = "Videos cannot be played on this device.";
    return;
  }
  decoder_->open(path);
}

// Goes on from the current position, or from the start if the video had ended.
void VideoView::play() {
  if (removed_) return;
  if (ended_ && decoder_) {
    decoder_->rewind();
    positionMs_ = 0;
    ended_ = false;
  }
  // Before the decoder is ready this is only remembered; advance acts on it later.
  playing_ = true;
}

void VideoView::pause() { playing_ = false; }

// Final: after this load, play and advance return at once, and a second call does nothing.
void VideoView::removeSelf() {
  if (removed_) return;
  removed_ = true;
  playing_ = false;
  listener_ = nullptr;
  decoder_.reset();
  surface_->removeSelf();
}

void VideoView::deliver(const VideoEvent& event, const std::function<void(const VideoEvent&)>& record) {
  record(event);
  // The listener may remove the view or replace itself while it runs.
  if (Listener listener = listener_) listener(event);
}

void VideoView::advance(double frameMs, const std::function<void(const VideoEvent&)>& record) {
  if (removed_ || failed_) return;
  if (!pendingError_.empty()) {
    // Set before the event goes out, so a listener that calls load from it has its fresh state
    // left alone.
    failed_ = true;
    playing_ = false;
    deliver({"failed", 1, pendingError_}, record);
    return;
  }
  if (!arrivingName_.empty()) {
    const std::string path = resources_.find(arrivingName_);
    if (path.empty()) return;
    const std::string name = std::move(arrivingName_);
    // A moved-from string has no sure content, and this one must be empty or the search would run
    // again next frame.
    arrivingName_.clear();
    open(name, path);
    return;
  }
  if (!decoder_) return;

  // Time counts only once the view is ready, so a file that takes 200 ms to open still starts at
  // position 0.
  if (ready_ && playing_) positionMs_ += frameMs;
  VideoPoll poll = decoder_->poll(positionMs_);
  if (poll.state == VideoState::Failed) {
    failed_ = true;
    playing_ = false;
    deliver({"failed", 1, poll.error.empty() ? "The video cannot be played." : poll.error}, record);
    return;
  }
  if (poll.state != VideoState::Ready) return;
  // With no new picture the last one stays on show.
  if (poll.frame) surface_->setFrame(poll.frame);
  if (!ready_) {
    ready_ = true;
    deliver({"ready", 0, {}}, record);
    // The listener may have removed the view, and then no "ended" may follow.
    if (removed_) return;
  }
  if (poll.ended && playing_ && !ended_) {
    // Set before the event, so that play() called from the listener sees it and rewinds; this is
    // how a video loops.
    ended_ = true;
    playing_ = false;
    deliver({"ended", 0, {}}, record);
  }
}

// Callers may still hold a view, so each is removed here, which drops its decoder and makes later
// calls harmless no-ops.
VideoViews::~VideoViews() {
  for (const auto& view : views_) view->removeSelf();
}

std::shared_ptr<VideoView> VideoViews::newVideo(float x, float y, float width, float height) {
  auto surface = std::make_shared<VideoSurface>(width, height);
  surface->x = x;
  surface->y = y;
  // Below anything else on the overlay (alerts), above the whole stage.
  layer_.insert(0, surface);
  auto view = std::make_shared<VideoView>(surface, resources_, factory_);
  // This share keeps the view playing even if the caller drops its pointer, until removeSelf is
  // called.
  views_.push_back(view);
  return view;
}

void VideoViews::advance(double nowMs, double frameMs) {
  nowMs_ = nowMs;
  auto record = [this](const VideoEvent& event) { history_.push_back({nowMs_, event}); };
  // Views made by a listener during this pass start with the next frame.
  std::vector<std::shared_ptr<VideoView>> current = views_;
  for (const auto& view : current) view->advance(frameMs, record);
  // Removed views are dropped only after the pass, since a listener may remove any view during it.
  views_.erase(std::remove_if(views_.begin(), views_.end(), [](const auto& view) { return view->isRemoved(); }),
               views_.end());
}

// Views removed since the last pass are still in the list, so they are left out of the count.
size_t VideoViews::liveCount() const {
  return static_cast<size_t>(
      std::count_if(views_.begin(), views_.end(), [](const auto& view) { return !view->isRemoved(); }));
}

}  // namespace engine
