#pragma once
// Total play time: 60 seconds credited when the registered copy begins and 60 more after each
// further minute of game clock, so a frozen clock (pause, end screens) is not counted.
#include "profile/single_instance.h"

class GamePlayTime : public PersistentSingleInstance<GamePlayTime> {
  REFLECTED_TYPE(GamePlayTime)
 public:
  static constexpr double kStepSeconds = 60;

  // One step: adds kStepSeconds to the stored total. Run only by the component's own schedule.
  REFLECTED_METHOD(void, UpdateGamePlayTime, ());

 protected:
  void OnFirstFrame() override;
};
