/*
 * Rebuilds the notice board on each Advance, a save failure above the restore notice, whose time
 * runs down only while it is shown.
 */
#include "flow/profile_notices.h"

#include "platform/local_time.h"

namespace flow {

ProfileNotices::ProfileNotices(prefs::PrefStore& store) : store_(store) {
  if (const auto when = store_.TakeRestoredFrom()) restored_ = "Your profile was restored from " + platform::LocalTimeText(*when);
  // A step of zero fills the board at once without using up any of the notice's time.
  Advance(0);
}

void ProfileNotices::Advance(double unscaled_seconds) {
  board_.lines.clear();
  if (const auto failure = store_.SaveFailure()) board_.lines.push_back("Progress can't be saved: " + *failure);
  if (restored_ && restored_left_ > 0) {
    board_.lines.push_back(*restored_);
    restored_left_ -= unscaled_seconds;
  }
}

}  // namespace flow
