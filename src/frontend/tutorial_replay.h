#pragma once
// The settings screen's tutorial button: a press has the first level's hints shown at its next
// start, and the button's label says whether they will be.
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/reflection.h"
#include "platform/engine/widgets.h"

class TutorialReplay : public engine::Behaviour {
  REFLECTED_TYPE(TutorialReplay)
 public:
  REFLECTED_FIELD(engine::Ref<engine::Text>, label);
  REFLECTED_FIELD(std::string, offerText) = "Replay tutorial";  // the hints were seen
  REFLECTED_FIELD(std::string, dueText) = "Tutorial on";        // they show at the next start

  REFLECTED_METHOD(void, AskAgain, ());

 protected:
  void OnEnable() override;

 private:
  void ShowLabel();
};
