#pragma once
// A looping clip decoded as it plays rather than held decoded: the mixer's audio thread asks for
// its next bytes, and after its last sample its first follows, as a held clip loops.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class LoopStream {
 public:
  virtual ~LoopStream() = default;
  // Exactly `bytes` bytes in the open mixer's format; silence where the file no longer decodes.
  virtual void read(unsigned char* out, int bytes) = 0;
  // Moves on by `bytes` bytes as read would, without decoding them where it can: a layer kept
  // silent stays in step with the others for when it is heard.
  virtual void skip(int bytes) = 0;
};

// Opens a file as a stream in the mixer's format (frequency, channels, 16-bit samples), or null
// when it cannot give exactly the samples the mixer would decode from it. passSamples: the samples
// (per channel) of one pass as the mixer decoded the file, 0 when not known (a skip then decodes).
using LoopStreamOpener = std::function<std::unique_ptr<LoopStream>(const std::string& filePath, int frequency,
                                                                   int channels, long long passSamples)>;

}  // namespace engine
