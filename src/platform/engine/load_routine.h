#pragma once
// The one asynchronous scene load with a progress display, beside the engine's scene loading. Each
// scene that loads another (the loading scene, the menu, a level) gives it its own widgets:
//
//   engine::Sequence Menu::LoadAsynchronously(std::string sceneName) {
//     return engine::LoadWithProgress(engine(), std::move(sceneName), loadingTopImage, loadingScreenProgress);
//   }
//   ...
//   StartSequence(LoadAsynchronously(storySceneName));
//
// The routine checks the load at once and then once per frame (whatever the clock's scale).
// While it is not done the bar shows the progress and the text, when there is one, the whole
// percentage; once done it ends and touches nothing more. A scene the engine refuses (not in the
// content) ends it too: the engine writes the one log line and the current scene stays.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/sequence.h"
#include "platform/engine/widgets.h"

namespace engine {

// What the display shows for a progress reported by the engine (which rises to 0.9 while loading).
struct LoadProgressView {
  float barFill = 0;          // reported / 0.9, clamped to [0, 1]
  std::int32_t percent = 0;   // barFill x 100, truncated
  std::string percentText;    // percent - 1 (0 stays 0), then " %": "0 %" at the start, "99 %" when full
};
LoadProgressView ProgressView(float reportedProgress);

// Starts the load of `sceneName` when the sequence first runs; `percentText` may be empty.
engine::Sequence LoadWithProgress(engine::Engine& engine, std::string sceneName, engine::Ref<engine::Image> bar,
                                  engine::Ref<engine::Text> percentText);

// The same display for a load obtained from `start` when the sequence first runs.
using LoadStarter = std::function<std::shared_ptr<const engine::AsyncLoad>()>;
engine::Sequence FollowLoad(LoadStarter start, engine::Ref<engine::Image> bar, engine::Ref<engine::Text> percentText);

}  // namespace engine
