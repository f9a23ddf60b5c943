#pragma once
// A warning that beats: while it runs, its object's picture swells and dims and comes back, over
// and over, so it catches the eye by its motion and not by its colour alone (the HUD's low-health
// arrow). It follows the game clock, so it stands while the game does; when it stops, the picture
// is left as it was before.
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

namespace level {

class Pulse : public engine::Behaviour {
  REFLECTED_TYPE(Pulse)
 public:
  REFLECTED_FIELD(float, period) = 0.8f;    // game-clock seconds of one beat
  REFLECTED_FIELD(float, grow) = 0.25f;     // the picture's size grows by this share at the top of a beat
  REFLECTED_FIELD(float, lowAlpha) = 0.4f;  // the picture's opacity at the bottom of a beat, as a share of its own

  // How far into its beat the pulse is at `seconds` after it started: 1 at the top (largest,
  // fully opaque), 0 at the bottom.
  static float Beat(double seconds, float period);

 protected:
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void Show(float beat);

  double started_ = 0;
  engine::Vec2 size_;
  std::uint8_t alpha_ = 255;
};

}  // namespace level
