#pragma once
// The loading scene: logs "Loading", waits 3 seconds on the game clock, then loads the menu
// through the load routine with its bar alone (no percentage).
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/engine/widgets.h"

class Loading : public engine::Behaviour {
  REFLECTED_TYPE(Loading)
 public:
  static constexpr double kWaitSeconds = 3;

  REFLECTED_FIELD(engine::Ref<engine::Image>, loadingTopImage);  // the progress bar

  // Waits kWaitSeconds on the game clock, then starts LoadAsynchronously(sceneName).
  REFLECTED_METHOD(engine::Sequence, LoadScene, (std::string sceneName));
  // The load routine with this scene's bar (platform/engine/load_routine.h).
  REFLECTED_METHOD(engine::Sequence, LoadAsynchronously, (std::string sceneName));

 protected:
  void OnFirstFrame() override;
};
