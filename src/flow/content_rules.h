#pragma once
// The checks of what the code assumes of content, one group a file. Each reads the built scenes
// and adds every problem it finds; none stops at the first.
#include "flow/content_set.h"

namespace flow {

// Stories and levels, stores and items, quests, promoted games, story clips.
void CheckCatalogue(const ContentSet& content, ContentReport& report);
// The named objects, templates and bound widgets of the first, loading, menu and story scenes.
void CheckSceneContracts(const ContentSet& content, ContentReport& report);
// Every sprite and clip named by any field of any scene.
void CheckAssets(const ContentSet& content, ContentReport& report);
// controls.json, and the actions the scenes' key shortcuts name.
void CheckControls(const ContentSet& content, ContentReport& report);
// The first level's hints: what they watch, their words per device and the keys they name.
void CheckTutorials(const ContentSet& content, ContentReport& report);

// Shared by the groups: an error at a found behaviour's object and field.
void ReportAt(ContentReport& report, const Found& at, const std::string& field, const std::string& message);

}  // namespace flow
