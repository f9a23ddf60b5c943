#pragma once
// The settings screen's pages: a row of tabs over the panel, one page shown at a time. Which page
// is shown is held by nothing but the pages' active flags, as with the screens; the chosen tab
// takes the selected tab picture (which carries an underline, so the choice shows by shape too).
#include <cstdint>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/widgets.h"

class SettingPages : public engine::Behaviour {
  REFLECTED_TYPE(SettingPages)
 public:
  REFLECTED_FIELD(std::vector<engine::ObjectHandle>, pages);       // page i, shown by tab i
  REFLECTED_FIELD(std::vector<engine::Ref<engine::Image>>, tabs);  // tab i's picture
  REFLECTED_FIELD(engine::SpriteName, tabNormalImage);
  REFLECTED_FIELD(engine::SpriteName, tabSelectedImage);

  // Click, then page `index` alone shown and its tab marked. A page the content lacks changes
  // nothing but a log line.
  REFLECTED_METHOD(void, ShowSettingPage, (std::int32_t index));
};
