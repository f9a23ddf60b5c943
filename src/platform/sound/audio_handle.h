#pragma once
// What GetAudio hands out: an id and a live view of whether that sound is still playing.
// Safe to keep for any time: a handle to an ended, unknown or outlived sound reads not playing.
#include <memory>

namespace sound {

struct VoiceTable;

class AudioHandle {
 public:
  AudioHandle() = default;
  AudioHandle(int id, std::weak_ptr<const VoiceTable> table) : id_(id), table_(std::move(table)) {}

  int id() const { return id_; }
  bool playing() const;

 private:
  int id_ = 0;
  std::weak_ptr<const VoiceTable> table_;
};

}  // namespace sound
