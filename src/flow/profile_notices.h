#pragma once
// What the window tells the player about the profile itself: while progress cannot be saved, a
// lasting "Progress can't be saved: <reason>"; after a launch that restored the profile from an
// older copy, "Your profile was restored from <date time>" for the first seconds of play.
#include <optional>
#include <string>

#include "platform/prefs/pref_store.h"
#include "platform/render/notice_board.h"

namespace flow {

class ProfileNotices {
 public:
  static constexpr double kRestoredSeconds = 10.0;

  // Takes the store's restore notice, so it is told by this run only.
  explicit ProfileNotices(prefs::PrefStore& store);

  // Brings the board up to date; runs every frame on real time.
  void Advance(double unscaled_seconds);
  render::NoticeBoard* board() { return &board_; }

 private:
  prefs::PrefStore& store_;
  std::optional<std::string> restored_;
  double restored_left_ = kRestoredSeconds;
  render::NoticeBoard board_;
};

}  // namespace flow
