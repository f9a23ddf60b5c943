/*
 * On its first frame, begins a timed load of the Loading scene, and starts the background music if
 * an AudioClipFiles instance exists by then.
 */
#include "flow/splash.h"

#include "platform/engine/engine.h"
#include "services/audio_clip_files.h"

void Splash::OnFirstFrame() {
  StartSequence(LoadScene("Loading"));
  if (AudioClipFiles::instance) AudioClipFiles::instance->PlayBackgroundMusic();
}

engine::Sequence Splash::LoadScene(std::string sceneName) {
  co_await engine::WaitSeconds(waitForSecond);
  engine().LoadScene(sceneName);
}

namespace {
const auto kSplash = engine::Register<Splash>("Splash");
}  // namespace
