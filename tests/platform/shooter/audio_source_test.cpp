// The kits' sounds as the player hears them: every play of a source reaches the sound kit's
// effects bus, named by its object, at its volume; a sound in the level fades with distance and
// sits on the side it comes from; the rig's fire, the enemies' fire and the hurt all play.
#include "platform/shooter/audio_source.h"

#include <gtest/gtest.h>

#include "../sound/sound_test_support.h"
#include "../enemyai/enemy_scene.h"
#include "kit_test_support.h"
#include "platform/enemyai/enemy_weapon.h"
#include "platform/shooter/hearing.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/sound/clip_library.h"
#include "platform/sound/sound_kit.h"
#include "support/temp_folder.h"

namespace {

using engine::Json;
using namespace sound::testing;

TEST(Hearing, ASoundFadesWithDistanceAndSitsOnItsSide) {
  struct Case {
    const char* what;
    engine::Vec3 at;
    float yaw;
    float gain, pan;
  };
  // The player at the origin; yaw 0 looks along +z, and +x is to the right.
  const Case cases[] = {
      {"close ahead: full and centred", {0, 0, 2}, 0, 1, 0},
      {"twice the near distance: half", {0, 0, 6}, 0, 0.5f, 0},
      {"hard right", {6, 0, 0}, 0, 0.5f, 1},
      {"hard left", {-6, 0, 0}, 0, 0.5f, -1},
      {"right, turned to face it", {6, 0, 0}, 90, 0.5f, 0},
      {"ahead, turned right: now on the left", {0, 0, 6}, 90, 0.5f, -1},
      {"behind: centred", {0, 0, -6}, 0, 0.5f, 0},
      {"height does not count", {0, 40, 2}, 0, 1, 0},
      {"beyond the far distance: not heard", {0, 0, 61}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const shooter::Hearing h = shooter::HearFrom({0, 0, 0}, c.yaw, c.at, 3, 60);
    EXPECT_NEAR(h.gain, c.gain, 1e-4f);
    EXPECT_NEAR(h.pan, c.pan, 1e-4f);
  }
}

// A rig scene with the sound kit and a clip library over a folder of constant clips.
class HeardScene : public kit_test::KitScene {
 protected:
  HeardScene() {
    for (const char* clip : {"shot", "enemy_shot", "hurt"}) {
      WavFields wav;
      wav.data = Pcm16(std::vector<std::int16_t>(4800, 16384));  // 0.1 s at half scale
      test_support::WriteFile(content.path() / "audio" / (std::string(clip) + ".wav"),
                              std::string(reinterpret_cast<const char*>(WavBytes(wav).data()), WavBytes(wav).size()));
    }
    e.services().Provide(&kit);
    e.services().Provide(&library);
  }
  // The rig, its body's hurt sound, and an enemy gunner at `enemy_at`.
  void LoadLevel(engine::Vec3 enemy_at) {
    Json scene = Json::parse(kit_test::RigScene(kit_test::RigSetup()));
    for (Json& part : scene["objects"][0]["children"])
      if (part["name"] == "FPS Player") part["behaviours"].push_back({{"type", "AudioSource"}, {"clip", "hurt"}});
    Json enemy = enemy_test::Enemy("Gunner", enemy_at);
    enemy["behaviours"].push_back({{"type", "EnemyWeapon"}, {"range", 100}, {"accuracy", 1}});
    enemy["behaviours"].push_back(
        {{"type", "AudioSource"}, {"clip", "enemy_shot"}, {"volume", 0.8}, {"positional", true}, {"nearDistance", 3}});
    scene["objects"].push_back(enemy);
    Load(scene.dump());
  }
  // Left and right levels heard over the next 0.05 s.
  std::pair<double, double> Heard() {
    const std::size_t from = mix.size() / 2;
    kit.Advance(0.05);
    const std::size_t count = mix.size() / 2 - from;
    return {MeanLevel(mix, from, count, 0), MeanLevel(mix, from, count, 1)};
  }

  test_support::TempFolder content;
  std::vector<float> mix;
  sound::SoundKit kit{std::make_unique<CaptureBackend>(&mix)};
  sound::ClipLibrary library{content.path()};
};

TEST_F(HeardScene, TheRigsShotIsHeardCentredAtTheSourcesVolume) {
  LoadLevel({0, 0, 30});
  kit.Advance(0.05);
  ASSERT_EQ(Heard(), std::make_pair(0.0, 0.0)) << "silence before anything plays";
  Rig().rack->weaponInHand->magazineRounds = 5;
  ASSERT_TRUE(Rig().rack->weaponInHand->UseRound());
  const auto [left, right] = Heard();
  EXPECT_NEAR(left, 0.5, 0.01);  // the slot's source has volume 1, the clip is at half scale
  EXPECT_NEAR(right, 0.5, 0.01);

  kit.Advance(0.1);  // the shot has ended
  EXPECT_NEAR(Heard().first, 0.0, 0.01);
  kit.SetGlobalSoundsVolume(0.5f);  // the stored sound volume scales the effects bus
  ASSERT_TRUE(Rig().rack->weaponInHand->UseRound());
  EXPECT_NEAR(Heard().first, 0.25, 0.01);
}

TEST_F(HeardScene, AnEnemysShotFadesWithDistanceAndComesFromItsSide) {
  LoadLevel({6, 0, 0});  // the rig faces +z at the origin: the gunner is to its right, 6 away
  ASSERT_TRUE(Object("Gunner").Get<enemyai::EnemyWeapon>()->ShootAt(*Rig().vitals));
  // Hit: the hurt sound plays centred with the shot at 0.8 x half as loud (3 over 6), hard right.
  const auto [left, right] = Heard();
  EXPECT_NEAR(left, 0.5, 0.01);
  EXPECT_NEAR(right, 0.5 + 0.5 * 0.8 * 0.5, 0.01);
  EXPECT_EQ(Rig().vitals->object().Get<shooter::AudioSource>()->playCount(), 1);
}

TEST_F(HeardScene, ADisabledSourceOrAMissingClipPlaysNothingAndAMissingClipIsLoggedOnce) {
  LoadLevel({0, 0, 30});
  shooter::AudioSource& hurt = *Rig().vitals->object().Get<shooter::AudioSource>();
  hurt.SetEnabled(false);  // the level's doing at sound volume 0
  Rig().vitals->TakeDamage(5);
  EXPECT_EQ(Heard(), std::make_pair(0.0, 0.0));
  hurt.SetEnabled(true);
  hurt.PlayOneShot({"no_such_clip"});
  hurt.PlayOneShot({"no_such_clip"});
  EXPECT_EQ(Heard(), std::make_pair(0.0, 0.0));
  const auto& log = e.LogLines();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("AudioSource /Player/FPS Player:") == 0; }),
            1);
}

}  // namespace
