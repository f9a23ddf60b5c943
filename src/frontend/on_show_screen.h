#pragma once
// On a screen object: each time the screen is shown, the cross-promotion picks another game.
#include "platform/engine/behaviour.h"

class OnShowScreen : public engine::Behaviour {
 protected:
  void OnEnable() override;
};
