/*
 * Chains sequences from the first frame: OnFirstFrame starts LoadScene, which waits and then
 * starts LoadAsynchronously as a sequence of its own.
 */
#include "flow/loading.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/load_routine.h"
#include "services/game_analytics.h"

void Loading::OnFirstFrame() {
  StartSequence(LoadScene("Menu"));
  if (GameAnalytics::instance) GameAnalytics::instance->LogEvent("Loading");
}

// The name is taken by value so that the coroutine owns it across the wait; a reference could
// dangle by then.
engine::Sequence Loading::LoadScene(std::string sceneName) {
  co_await engine::WaitSeconds(kWaitSeconds);
  StartSequence(LoadAsynchronously(std::move(sceneName)));
}

engine::Sequence Loading::LoadAsynchronously(std::string sceneName) {
  return engine::LoadWithProgress(engine(), std::move(sceneName), loadingTopImage, {});
}

namespace {
const auto kLoading = engine::Register<Loading>("Loading");
}  // namespace
