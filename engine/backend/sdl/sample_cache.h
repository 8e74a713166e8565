#pragma once
// The decoded samples of a device's clips, held within a budget: a clip's samples stay while it
// plays and, after, while they are among the most recently used that fit the budget; the others
// are decoded again from the clip's file when it next plays (a spoken word in well under a
// millisecond, a music loop in a few). Event thread only.
#include <cstddef>
#include <vector>

struct Mix_Chunk;

namespace engine {

class SdlAudioClip;

class SampleCache {
 public:
  explicit SampleCache(std::size_t budgetBytes) : budget_(budgetBytes) {}
  ~SampleCache();
  SampleCache(const SampleCache&) = delete;
  SampleCache& operator=(const SampleCache&) = delete;

  // The clip's samples, decoded from its file when they are not held; null when it no longer
  // decodes. Makes them the most recently used; nothing is freed until trim().
  Mix_Chunk* samples(SdlAudioClip& clip);
  // Frees the clip's samples, if held.
  void release(SdlAudioClip& clip);
  // Frees the least recently used samples that no channel is playing until the rest fit the
  // budget; the most recently used always stay. Called once what was asked for has started.
  void trim();

  std::size_t heldBytes() const { return heldBytes_; }
  std::size_t heldClips() const { return held_.size(); }

 private:
  void hold(SdlAudioClip& clip, Mix_Chunk* chunk);
  std::size_t budget_;
  std::size_t heldBytes_ = 0;
  std::vector<SdlAudioClip*> held_;  // least recently used first
};

}  // namespace engine
