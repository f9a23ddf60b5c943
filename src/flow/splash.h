#pragma once
// The splash scene: starts the background music, waits `waitForSecond` on the game clock (so not
// while the consent panel holds the clock at 0) and loads "Loading" at once.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/sequence.h"

class Splash : public engine::Behaviour {
  REFLECTED_TYPE(Splash)
 public:
  REFLECTED_FIELD(float, waitForSecond) = 0;  // from the scene content

  // Waits, then loads `sceneName` synchronously; the one synchronous load of the game.
  REFLECTED_METHOD(engine::Sequence, LoadScene, (std::string sceneName));

 protected:
  void OnFirstFrame() override;
};
