#pragma once
// Writes the starting profile the first time the game runs on a device. Placed in a scene that
// runs before any screen reads the profile.
#include "platform/engine/behaviour.h"

class CreatePlayerRecord : public engine::Behaviour {
 public:
  // The starting balances, statistics, first owned item and weapon slots, in a fixed order.
  void CreateGamePlayerRecord();

 protected:
  // The first-run check: only a profile whose GameFirstRun reads 0 (or is absent) is created.
  void OnFirstFrame() override;
};
