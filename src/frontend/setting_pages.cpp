/*
 * Switches settings pages by walking the page and tab lists once the lookup has accepted the
 * index.
 */
#include "frontend/setting_pages.h"

#include "catalog/catalogue_lookup.h"
#include "services/service_calls.h"
#include "frontend/widget_access.h"

namespace {
const auto kSettingPagesRegistration = engine::Register<SettingPages>("SettingPages");
}  // namespace

void SettingPages::ShowSettingPage(std::int32_t index) {
  services::PlayClick(engine());
  if (!catalog::EntryAt(engine(), pages, index, "SettingPages.pages")) return;
  // Pages and tabs have separate loops because the lists may differ in length. For index 1 of
  // three pages, 0 and 2 are hidden and 1 is shown.
  for (std::size_t i = 0; i < pages.size(); ++i) frontend::SetActive(pages[i], static_cast<std::int32_t>(i) == index);
  for (std::size_t i = 0; i < tabs.size(); ++i)
    frontend::SetSprite(tabs[i].get(), static_cast<std::int32_t>(i) == index ? tabSelectedImage : tabNormalImage);
}
