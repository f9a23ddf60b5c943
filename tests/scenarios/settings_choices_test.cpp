// The settings' own choices on the shipped game, made as a player makes them: the consent
// question asked again and answered as at the first start, and the difficulty, which changes the
// enemies of the level played and nothing the level pays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/enemyai/enemy_weapon.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr const char* kSettings = "/Canvas/MenuScreen/SettingsButton";
constexpr const char* kGamePage = "/Canvas/SettingScreen/Panel/GamePage";
constexpr const char* kAdChoices = "/Canvas/SettingScreen/Panel/GamePage/AdChoicesRow/AdChoicesButton";
constexpr const char* kAnswer = "/Canvas/SettingScreen/Panel/GamePage/AdChoicesRow/Answer/";
constexpr const char* kConsentPanel = "/AdsManager/ConsentCanvas/GDPR";
constexpr const char* kDifficulty = "/Canvas/SettingScreen/Panel/GamePage/DifficultyRow/";

std::vector<std::string> Events(Driver& game) {
  return game.Ok(Cmd("events"))["events"].get<std::vector<std::string>>();
}

double TimeScale(Driver& game) { return game.Ok(Cmd("state"))["timeScale"].get<double>(); }

// Which of the answer texts beside the button shows.
std::string AnswerShown(Driver& game) {
  std::string shown;
  for (const char* answer : {"NotAnswered", "Personalised", "NonPersonalised"})
    if (Shown(game, std::string(kAnswer) + answer)) shown += answer;
  return shown;
}

TEST(SettingsChoices, TheConsentQuestionAskedAgainIsAnsweredAsTheFirstTime) {
  test_support::TempFolder profile;
  {
    GameSession game({profile.path()});
    ReachMenu(game);  // "yes" at the first start
    ASSERT_EQ(IntPref(game, "UserConsent"), 1);
    Tap(game, kSettings);
    EXPECT_EQ(AnswerShown(game), "Personalised");

    Tap(game, kAdChoices);
    EXPECT_TRUE(Shown(game, kConsentPanel));
    EXPECT_EQ(TimeScale(game), 0.0) << "the game waits for the answer, as at the first start";
    game.Ok(Cmd("step", {{"frames", 30}}));
    EXPECT_TRUE(Shown(game, kConsentPanel));

    Tap(game, std::string(kConsentPanel) + "/Random");
    EXPECT_FALSE(Shown(game, kConsentPanel));
    EXPECT_EQ(TimeScale(game), 1.0);
    EXPECT_EQ(IntPref(game, "UserConsent"), 2);
    EXPECT_EQ(AnswerShown(game), "NonPersonalised") << "the settings show the new answer at once";
    const std::vector<std::string> events = Events(game);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Personal_Ads"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Random_Ads"), 1);

    // "Not now" keeps the answer on record and logs nothing.
    Tap(game, kAdChoices);
    Tap(game, std::string(kConsentPanel) + "/GDPR_Cancle");
    EXPECT_FALSE(Shown(game, kConsentPanel));
    EXPECT_EQ(TimeScale(game), 1.0);
    EXPECT_EQ(IntPref(game, "UserConsent"), 2);
    EXPECT_EQ(Events(game).size(), events.size());
    EXPECT_EQ(AnswerShown(game), "NonPersonalised");
  }
  // The next start finds the answer and does not ask.
  GameSession again({profile.path()});
  again.Ok(Cmd("step"));
  EXPECT_FALSE(Shown(again, kConsentPanel));
  again.Ok(Cmd("run_until", {{"scene", "Menu"}, {"active", "/Canvas/MenuScreen"}}));
  Tap(again, kSettings);
  EXPECT_EQ(AnswerShown(again), "NonPersonalised");
}

TEST(SettingsChoices, TheTabsShowOnePageAtATimeAndTheChosenTabByItsPicture) {
  test_support::TempFolder profile;
  GameSession game({profile.path()});
  ReachMenu(game);
  Tap(game, kSettings);
  const std::string sound_page = "/Canvas/SettingScreen/Panel/SoundPage";
  EXPECT_TRUE(Shown(game, kGamePage));
  EXPECT_FALSE(Shown(game, sound_page));
  auto sprite = [&](const char* tab) {
    return game.Ok(Cmd("get", {{"path", std::string("/Canvas/SettingScreen/") + tab}})).value("sprite", "");
  };
  Tap(game, "/Canvas/SettingScreen/SoundTab");
  EXPECT_FALSE(Shown(game, kGamePage));
  EXPECT_TRUE(Shown(game, sound_page));
  EXPECT_EQ(sprite("SoundTab"), "tab_on");
  EXPECT_EQ(sprite("GameTab"), "tab_off");
  Tap(game, "/Canvas/SettingScreen/GameTab");
  EXPECT_TRUE(Shown(game, kGamePage));
  EXPECT_FALSE(Shown(game, sound_page));
  EXPECT_EQ(sprite("GameTab"), "tab_on");
}

struct EnemyWeapons {
  std::vector<float> damage, accuracy, rate;
};

// Every enemy weapon of the level being played (the others' levels are inactive), in scene order.
EnemyWeapons WeaponsOf(GameSession& game) {
  EnemyWeapons out;
  std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (auto* weapon = object.Get<enemyai::EnemyWeapon>()) {
      out.damage.push_back(weapon->damagePerShot);
      out.accuracy.push_back(weapon->accuracy);
      out.rate.push_back(weapon->roundsPerSecond);
    }
    for (const auto& child : object.children()) walk(*child);
  };
  for (engine::GameObject* root : game.engine().Roots()) walk(*root);
  return out;
}

struct Played {
  EnemyWeapons weapons;
  std::string description;
  int stars = 0;
  int cash = 0;
};

// A fresh profile: the difficulty chosen on the settings screen, then story 0's first level
// played and won the same way.
Played PlayOn(const char* difficulty, int stored) {
  test_support::TempFolder profile;
  GameSession game({profile.path()});
  ReachMenu(game);
  Tap(game, kSettings);
  Tap(game, std::string(kDifficulty) + difficulty);
  Played played;
  EXPECT_EQ(IntPref(game, "Difficulty"), stored);
  for (const char* other : {"Story", "Easy", "Normal", "Hard", "Veteran"})
    EXPECT_EQ(Shown(game, std::string(kDifficulty) + other + "/Chosen"), std::string(other) == difficulty)
        << other << ": only the chosen one carries the check mark";
  played.description = TextOf(game, std::string(kDifficulty) + "Description");
  Tap(game, "/Canvas/SettingScreen/BackButton");
  PlayLevel(game, 0, 0);
  played.weapons = WeaponsOf(game);
  WinLevel(game, false);
  played.stars = IntPref(game, "0StoryLevelStars0");
  played.cash = IntPref(game, "Cash");
  return played;
}

TEST(SettingsChoices, TheDifficultyScalesTheEnemiesAndNothingTheLevelPays) {
  const Played normal = PlayOn("Normal", 1);
  ASSERT_FALSE(normal.weapons.damage.empty());
  ASSERT_GT(normal.stars, 0) << "the level was won";
  struct Case {
    const char* name;
    int stored;
    float damage, accuracy, reaction;
  };
  // The factors of the shipped content; accuracy never passes a sure hit. The stored numbers are
  // the ones old profiles hold (Easy 0, Normal 1, Hard 2); newer difficulties come after them.
  const Case cases[] = {{"Story", 3, 0.25f, 0.5f, 1.6f},
                        {"Easy", 0, 0.6f, 0.75f, 1.3f},
                        {"Hard", 2, 1.3f, 1.15f, 0.85f},
                        {"Veteran", 4, 1.6f, 1.3f, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played got = PlayOn(c.name, c.stored);
    ASSERT_EQ(got.weapons.damage.size(), normal.weapons.damage.size());
    for (std::size_t i = 0; i < got.weapons.damage.size(); ++i) {
      EXPECT_FLOAT_EQ(got.weapons.damage[i], normal.weapons.damage[i] * c.damage);
      EXPECT_FLOAT_EQ(got.weapons.accuracy[i], std::min(normal.weapons.accuracy[i] * c.accuracy, 1.0f));
      EXPECT_FLOAT_EQ(got.weapons.rate[i], normal.weapons.rate[i] / c.reaction) << "a slower reaction fires less often";
    }
    EXPECT_NE(got.description, normal.description);
    EXPECT_EQ(got.stars, normal.stars);
    EXPECT_EQ(got.cash, normal.cash);
  }
}

}  // namespace
}  // namespace scenario
