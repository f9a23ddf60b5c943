#include "platform/engine/load_routine.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
// A scene loaded but not yet activated is a full bar.
constexpr float kLoadedProgress = engine::AsyncLoad::kLoadedProgress;
}  // namespace

LoadProgressView ProgressView(float reportedProgress) {
  LoadProgressView view;
  view.barFill = std::clamp(reportedProgress / kLoadedProgress, 0.0f, 1.0f);
  view.percent = static_cast<std::int32_t>(view.barFill * 100.0f);
  // One less than the bar, so the text never reads 100 before the new scene appears.
  view.percentText = std::to_string(view.percent >= 1 ? view.percent - 1 : view.percent) + " %";
  return view;
}

engine::Sequence FollowLoad(LoadStarter start, engine::Ref<engine::Image> bar, engine::Ref<engine::Text> percentText) {
  const std::shared_ptr<const engine::AsyncLoad> load = start();
  while (load && !load->done() && !load->failed()) {
    const LoadProgressView view = ProgressView(load->progress());
    if (engine::Image* image = bar.get()) image->SetFillAmount(view.barFill);
    if (engine::Text* text = percentText.get()) text->text = view.percentText;
    co_await engine::NextFrame();
  }
}

engine::Sequence LoadWithProgress(engine::Engine& engine, std::string sceneName, engine::Ref<engine::Image> bar,
                                  engine::Ref<engine::Text> percentText) {
  return FollowLoad([&engine, name = std::move(sceneName)] { return engine.LoadSceneAsync(name); }, std::move(bar),
                    std::move(percentText));
}

}  // namespace engine
