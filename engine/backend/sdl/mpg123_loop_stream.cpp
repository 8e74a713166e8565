#include "engine/backend/sdl/mpg123_loop_stream.h"

#include <mpg123.h>
#include <stdio.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

bool startsAsMp3(const std::string& filePath);

// Opens the file on the handle and checks it decodes to the mixer's format exactly; false (the
// handle closed) otherwise.
bool openInFormat(mpg123_handle* handle, const std::string& filePath, long frequency, int channels) {
  if (!startsAsMp3(filePath)) return false;
  long rate = 0;
  int fileChannels = 0;
  int encoding = 0;
  if (mpg123_open(handle, filePath.c_str()) == MPG123_OK &&
      mpg123_getformat(handle, &rate, &fileChannels, &encoding) == MPG123_OK && rate == frequency &&
      fileChannels == channels && encoding == MPG123_ENC_SIGNED_16)
    return true;
  mpg123_close(handle);
  return false;
}

class Mpg123LoopStream : public LoopStream {
 public:
  Mpg123LoopStream(mpg123_handle* handle, std::string filePath, long frequency, int channels, off_t length)
      : handle_(handle),
        filePath_(std::move(filePath)),
        frequency_(frequency),
        channels_(channels),
        length_(length),
        frameBytes_(2 * channels) {}
  ~Mpg123LoopStream() override {
    mpg123_close(handle_);
    mpg123_delete(handle_);
  }
  Mpg123LoopStream(const Mpg123LoopStream&) = delete;
  Mpg123LoopStream& operator=(const Mpg123LoopStream&) = delete;

  void skip(int bytes) override {
    if (bytes > 0) skipped_ += bytes;
  }

  void read(unsigned char* out, int bytes) override {
    if (skipped_ > 0) catchUp();
    decode(out, bytes);
  }

 private:
  // Seeks to where decoding the skipped bytes would have left the stream, round the loop as
  // often as it takes; decodes and drops them when it cannot seek there exactly.
  void catchUp() {
    long long drop = skipped_;
    skipped_ = 0;
    const off_t now = mpg123_tell(handle_);
    if (!failed_ && length_ > 0 && now >= 0 && drop % frameBytes_ == 0) {
      off_t target = now + static_cast<off_t>(drop / frameBytes_);
      bool reopened = true;
      if (target >= length_) {
        target %= length_;
        mpg123_close(handle_);
        reopened = reopen();
        drop = static_cast<long long>(target) * frameBytes_;  // from the start again
      }
      if (reopened && (target == 0 || mpg123_seek(handle_, target, SEEK_SET) == target)) {
        decodedSinceStart_ = true;  // the file is known to decode: the mixer decoded it whole
        return;
      }
      failed_ = !reopened;
    }
    std::vector<unsigned char> dropped(4096);
    for (long long left = drop; left > 0 && !failed_; left -= static_cast<long long>(dropped.size()))
      decode(dropped.data(), static_cast<int>(std::min<long long>(left, static_cast<long long>(dropped.size()))));
  }

  // The file may have been replaced since it was opened: it is checked as at the first open, and
  // one no longer in the mixer's format fails the stream (silence) rather than play at its speed.
  bool reopen() { return openInFormat(handle_, filePath_, frequency_, channels_); }

  void decode(unsigned char* out, int bytes) {
    std::size_t wanted = bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
    while (wanted > 0 && !failed_) {
      std::size_t done = 0;
      int result = mpg123_read(handle_, out, wanted, &done);
      out += done;
      wanted -= done;
      if (done > 0) decodedSinceStart_ = true;
      if (result == MPG123_DONE) {
        // Opened again rather than sought back: a seek to the start primes the decoder otherwise
        // than a fresh start does, and the first frames after it differ. A file that gave nothing
        // in a whole pass would loop here forever.
        mpg123_close(handle_);
        if (!decodedSinceStart_ || !reopen()) failed_ = true;
        decodedSinceStart_ = false;
      } else if (result == MPG123_NEW_FORMAT) {
        // A file whose frames change format part way would play at another speed from here.
        long rate = 0;
        int fileChannels = 0, encoding = 0;
        if (mpg123_getformat(handle_, &rate, &fileChannels, &encoding) != MPG123_OK || rate != frequency_ ||
            fileChannels != channels_ || encoding != MPG123_ENC_SIGNED_16)
          failed_ = true;
      } else if (result != MPG123_OK) {
        failed_ = true;
      }
    }
    std::memset(out, 0, wanted);
  }

  mpg123_handle* handle_;
  std::string filePath_;
  long frequency_;
  int channels_;
  off_t length_;  // samples in one pass, 0 when unknown
  int frameBytes_;
  long long skipped_ = 0;
  bool decodedSinceStart_ = false;
  bool failed_ = false;
};

// What SDL_mixer takes for an MP3: an ID3 tag or an MPEG audio frame's sync word first. Anything
// else (a WAV among them) mpg123 would search for frames in and might find noise.
bool startsAsMp3(const std::string& filePath) {
  unsigned char magic[3] = {};
  FILE* file = fopen(filePath.c_str(), "rb");
  if (!file) return false;
  std::size_t got = fread(magic, 1, sizeof magic, file);
  fclose(file);
  if (got < 2) return false;
  return (got == 3 && std::memcmp(magic, "ID3", 3) == 0) || (magic[0] == 0xFF && (magic[1] & 0xE6) == 0xE2);
}

}  // namespace

std::unique_ptr<LoopStream> openMpg123LoopStream(const std::string& filePath, int frequency, int channels,
                                                 long long passSamples) {
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return nullptr;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Every rate and channel count, 16-bit only: the file's own format is what it decodes to, as in
  // SDL_mixer, and only one needing no conversion is streamed.
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_format_none(handle);
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i)
    mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (!openInFormat(handle, filePath, frequency, channels)) {
    mpg123_delete(handle);
    return nullptr;
  }
  return std::make_unique<Mpg123LoopStream>(handle, filePath, frequency, channels,
                                            static_cast<off_t>(std::max(passSamples, 0LL)));
}

}  // namespace engine
