/*
 * Decodes a file's video into RGBA pictures and hands out, for a play position, the newest one
 * due. VideoFile wraps the FFmpeg calls and must be opened before it is read or rewound; both
 * decoders pull pictures from one. The inline decoder keeps one picture waiting and decodes inside
 * open, poll and rewind. The threaded one leaves the VideoFile to its worker alone, which fills a
 * short queue shared with the caller under a mutex; a rewind there only raises a pass number that
 * the worker notices and acts on.
 */
#include "engine/backend/sdl/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The first video stream of one file, read picture by picture.
class VideoFile {
 public:
  VideoFile() = default;
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;
  // FFmpeg's free functions accept null, so a file whose open stopped halfway is released here
  // too.
  ~VideoFile() {
    sws_freeContext(scale_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
  }

  bool open(const std::string& path, int decoderThreads, std::string& error) {
    int result = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    if (result < 0) return fail("The video cannot be opened: " + avError(result) + ".", error);
    result = avformat_find_stream_info(format_, nullptr);
    if (result < 0) return fail("The video cannot be read: " + avError(result) + ".", error);
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return fail("The file holds no video that can be played.", error);
    AVStream* stream = format_->streams[stream_];
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0)
      return fail("The video's format is not supported.", error);
    // The thread count only takes effect when set before avcodec_open2.
    codec_->thread_count = decoderThreads;
    result = avcodec_open2(codec_, decoder, nullptr);
    if (result < 0) return fail("The video cannot be decoded: " + avError(result) + ".", error);
    if (codec_->width <= 0 || codec_->height <= 0) return fail("The video has no picture size.", error);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!packet_ || !frame_) return fail("Out of memory for the video.", error);

    timeBase_ = stream->time_base;
    // Streams need not start at zero: this start is taken off each timestamp so that play
    // positions count from the first picture.
    startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
    // One picture's duration is the rate turned over: 30000/1001 gives 1000 * 1001 / 30000, about
    // 33.37 ms. An unknown rate counts as 30 pictures a second.
    frameMs_ = rate.num > 0 && rate.den > 0 ? 1000.0 * rate.den / rate.num : 1000.0 / 30;
    return true;
  }

  double frameMs() const { return frameMs_; }

  // The next picture; false at the end of the file. Damaged packets are skipped, as players do.
  bool next(VideoFrame& out) {
    // Finished pictures are asked for before another packet is fed, since one packet may yield no
    // picture or several.
    while (true) {
      int result = avcodec_receive_frame(codec_, frame_);
      if (result == 0) {
        bool converted = convert(out);
        av_frame_unref(frame_);
        if (converted) return true;
        continue;
      }
      // Only a decoder asking for more input goes on to read a packet. Any other result, or that
      // same one while draining, ends the pass.
      if (result != AVERROR(EAGAIN) || draining_) return false;
      result = av_read_frame(format_, packet_);
      if (result < 0) {
        // A null packet starts draining: the decoder then gives out the pictures it still held
        // back for reordering, which would otherwise be lost at the end.
        avcodec_send_packet(codec_, nullptr);
        draining_ = true;
        continue;
      }
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
    }
  }

  void rewind() {
    av_seek_frame(format_, stream_, startPts_, AVSEEK_FLAG_BACKWARD);
    // Flushing drops pictures buffered from the old position and ends the drained state, without
    // which the decoder would take no more packets.
    avcodec_flush_buffers(codec_);
    draining_ = false;
    count_ = 0;
  }

 private:
  static bool fail(std::string message, std::string& error) {
    error = std::move(message);
    return false;
  }

  bool convert(VideoFrame& out) {
    const int width = frame_->width, height = frame_->height;
    if (width <= 0 || height <= 0) return false;
    // The scaler is reused while size and pixel format stay the same and rebuilt when a stream
    // changes either midway.
    scale_ = sws_getCachedContext(scale_, width, height, static_cast<AVPixelFormat>(frame_->format), width, height,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale_) return false;
    out.width = width;
    out.height = height;
    // swscale's vector code may write a little past the last row.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    // Reserving first keeps the spare bytes inside the allocation while size() stays exact: 640 by
    // 360 has a size of 921600 and room for at least 921664.
    out.rgba.reserve(bytes + 64);
    out.rgba.resize(bytes);
    uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(scale_, frame_->data, frame_->linesize, 0, height, planes, strides);
    ++count_;
    out.number = count_;
    int64_t pts = frame_->best_effort_timestamp;
    // With a time base of 1/90000, a start of 90000 and a timestamp of 93000, the picture is due
    // at 33.3 ms. Without a timestamp the count decides: the third picture at 30 a second is due
    // at 66.7 ms. Timestamps before the start are held at 0.
    out.timeMs = pts == AV_NOPTS_VALUE
                     ? (count_ - 1) * frameMs_
                     : std::max(0.0, 1000.0 * av_q2d(timeBase_) * static_cast<double>(pts - startPts_));
    return true;
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwsContext* scale_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  AVRational timeBase_{1, 1000};
  int64_t startPts_ = 0;
  double frameMs_ = 1000.0 / 30;
  bool draining_ = false;
  std::uint64_t count_ = 0;
};

constexpr const char* kNoPictures = "The video holds no pictures.";

// The picture of a position is the newest one due by then; the first shows as soon as it exists.
bool isDue(const std::shared_ptr<const VideoFrame>& current, const VideoFrame& next, double positionMs) {
  // The small allowance keeps rounding in the millisecond sums from delaying a picture by one
  // poll.
  return !current || next.timeMs <= positionMs + 1e-6;
}

// One picture is always decoded beyond the current one where the file has more, because only its
// time tells whether the current one is still the newest due.
class InlineVideoDecoder : public VideoDecoder {
 public:
  void open(const std::string& filePath) override {
    if (!file_.open(filePath, 1, error_)) {
      state_ = VideoState::Failed;
      return;
    }
    state_ = VideoState::Ready;
    fetch();
    if (!next_) fail(kNoPictures);
  }

  VideoPoll poll(double positionMs) override {
    if (state_ != VideoState::Ready) return {state_, current_, false, error_};
    // Late polls skip pictures: with times 0, 33.3 and 66.7 and a position of 70, the loop passes
    // the first two and stops on the third.
    while (next_ && isDue(current_, *next_, positionMs)) {
      current_ = std::move(next_);
      fetch();
    }
    // The last picture keeps its full duration: shown from 966.7 ms at 33.3 ms a picture, it ends
    // the video at about 1000 ms.
    bool ended = !next_ && current_ && positionMs >= current_->timeMs + file_.frameMs();
    return {state_, current_, ended, {}};
  }

  void rewind() override {
    if (state_ != VideoState::Ready) return;
    file_.rewind();
    current_.reset();
    fetch();
    if (!next_) fail(kNoPictures);
  }

 private:
  void fetch() {
    // Each picture gets a new frame, so one already handed out by poll is never written over.
    auto frame = std::make_shared<VideoFrame>();
    next_ = file_.next(*frame) ? std::move(frame) : nullptr;
  }
  void fail(const char* message) {
    state_ = VideoState::Failed;
    error_ = message;
  }

  VideoFile file_;
  VideoState state_ = VideoState::Opening;
  std::string error_;
  std::shared_ptr<const VideoFrame> current_;
  std::shared_ptr<VideoFrame> next_;
};

class ThreadedVideoDecoder : public VideoDecoder {
 public:
  // Bounds the memory held ahead: six pictures of 1920 by 1080 take about 50 MB.
  static constexpr size_t kPicturesAhead = 6;

  ~ThreadedVideoDecoder() override {
    {
      // Setting the flag under the lock keeps the worker from missing it between testing its
      // condition and falling asleep. The join must finish before the members the worker uses are
      // destroyed.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void open(const std::string& filePath) override {
    // The path is captured by copy, since the caller's string may be gone before the worker reads
    // it.
    worker_ = std::thread([this, filePath] { run(filePath); });
  }

  VideoPoll poll(double positionMs) override {
    std::lock_guard lock(mutex_);
    if (state_ != VideoState::Ready) return {state_, current_, false, error_};
    bool taken = false;
    while (!ahead_.empty() && isDue(current_, *ahead_.front(), positionMs)) {
      current_ = std::move(ahead_.front());
      ahead_.pop_front();
      taken = true;
    }
    // Taking pictures makes room in the queue, which the worker may be waiting for.
    if (taken) wake_.notify_all();
    bool ended = atEnd_ && ahead_.empty() && current_ && positionMs >= current_->timeMs + frameMs_;
    return {state_, current_, ended, {}};
  }

  void rewind() override {
    {
      std::lock_guard lock(mutex_);
      // The worker compares this number with its own copy, so several rewinds before it looks
      // become a single seek.
      ++pass_;
      ahead_.clear();
      current_.reset();
      atEnd_ = false;
    }
    wake_.notify_all();
  }

 private:
  void run(const std::string& filePath) {
    VideoFile file;
    std::string error;
    bool opened = file.open(filePath, 2, error);
    {
      std::lock_guard lock(mutex_);
      // An opened file still reports Opening until its first picture is queued.
      state_ = opened ? VideoState::Opening : VideoState::Failed;
      error_ = error;
      frameMs_ = file.frameMs();
    }
    if (!opened) return;

    std::uint64_t pass = 0;
    bool first = true;
    size_t decoded = 0;
    while (true) {
      bool rewindNow = false;
      {
        std::unique_lock lock(mutex_);
        // At the end of the file the worker sleeps here until a rewind clears atEnd_ or the
        // destructor stops it.
        wake_.wait(lock, [&] { return stop_ || pass_ != pass || (!atEnd_ && ahead_.size() < kPicturesAhead); });
        if (stop_) return;
        if (pass_ != pass) {
          pass = pass_;
          rewindNow = true;
        }
      }
      if (rewindNow) {
        file.rewind();
        decoded = 0;
        // The seek ran without the lock, so stop and pass are checked again before decoding.
        continue;
      }
      auto frame = std::make_shared<VideoFrame>();
      // Decoding happens outside the lock, so poll does not have to wait for it.
      bool got = file.next(*frame);
      std::lock_guard lock(mutex_);
      if (pass_ != pass) continue;  // decoded for a pass that was rewound meanwhile
      if (got) {
        ahead_.push_back(std::move(frame));
        ++decoded;
        // Ready once the first picture can be shown, as a native view reports it.
        if (first) state_ = VideoState::Ready;
        first = false;
      } else {
        atEnd_ = true;
        // A pass that ends without one picture fails the video and finishes the worker.
        if (decoded == 0) {
          state_ = VideoState::Failed;
          error_ = kNoPictures;
          return;
        }
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread worker_;
  VideoState state_ = VideoState::Opening;
  std::string error_;
  double frameMs_ = 1000.0 / 30;
  std::deque<std::shared_ptr<const VideoFrame>> ahead_;
  std::shared_ptr<const VideoFrame> current_;
  std::uint64_t pass_ = 0;
  bool atEnd_ = false;
  bool stop_ = false;
};

}  // namespace

std::unique_ptr<VideoDecoder> makeVideoDecoder(VideoDecoding decoding) {
  // This level applies to FFmpeg's logging in the whole process, not just to this decoder.
  av_log_set_level(AV_LOG_QUIET);  // a damaged file is reported through the view's events
  if (decoding == VideoDecoding::Inline) return std::make_unique<InlineVideoDecoder>();
  return std::make_unique<ThreadedVideoDecoder>();
}

VideoDecoderFactory videoDecoderFactory(VideoDecoding decoding) {
  return [decoding] { return makeVideoDecoder(decoding); };
}

}  // namespace engine
