#include "profile/game_play_time.h"

#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"
#include "profile/wrapping_int.h"

namespace {
const auto kGamePlayTimeRegistration = engine::Register<GamePlayTime>("GamePlayTime");
}  // namespace

void GamePlayTime::OnFirstFrame() {
  // A delay of 0 runs the first step next frame, after a first-run record in the same scene
  // has written the starting 0.
  InvokeRepeating("UpdateGamePlayTime", 0, kStepSeconds);
}

void GamePlayTime::UpdateGamePlayTime() {
  prefs::PrefStore& prefs = engine().Prefs();
  prefs.SetInt(StaticKey::GamePlayTime,
               WrappingAdd(prefs.GetInt(StaticKey::GamePlayTime, 0), static_cast<std::int32_t>(kStepSeconds)));
}
