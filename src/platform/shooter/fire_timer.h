#pragma once
// The pace of a rate of fire on the game clock: after a shot the next one waits its interval.

namespace shooter {

class FireTimer {
 public:
  // Whether a shot may go at game time `now`.
  bool Ready(double now) const;
  // A shot went at `now`; the next waits 1 / `roundsPerSecond` (no wait for 0 or less).
  void Fired(double now, float roundsPerSecond);

 private:
  double next_ = 0;
};

}  // namespace shooter
