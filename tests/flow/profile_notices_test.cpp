// What the window tells the player about the profile: that it was restored from an older copy,
// once, for the first seconds of the run; that progress cannot be saved, for as long as it
// cannot. Both are drawn over every screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flow/application.h"
#include "platform/local_time.h"
#include "platform/prefs/profile_format.h"
#include "platform/render/surface_canvas.h"
#include "scenarios/driver_session.h"
#include "support/temp_folder.h"

namespace flow_test {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::TempFolder;
using test_support::WriteFile;
using Json = nlohmann::json;

class ProfileNoticesTest : public ::testing::Test {
 protected:
  void Launch() { game = std::make_unique<scenario::GameSession>(scenario::LaunchSettings{.profile = profile.path(), .drawn = true}); }
  void Quit() { game.reset(); }
  Json Notices() { return game->Ok({{"cmd", "state"}})["notices"]; }
  // Plays some sessions, so the profile has older generations to restore from.
  void PlaySessions(int count) {
    for (int i = 0; i < count; ++i) {
      Launch();
      game->Ok({{"cmd", "step"}, {"frames", 30}});
      game->Ok({{"cmd", "set_pref"}, {"key", "Cash"}, {"int", 500 + i}});
      Quit();
    }
  }

  TempFolder profile;
  std::unique_ptr<scenario::GameSession> game;
};

TEST_F(ProfileNoticesTest, ARestoredProfileIsToldForTheFirstSecondsOfOneRun) {
  PlaySessions(3);
  const fs::path snapshot = profile.path() / prefs::kSnapshotFile;
  prefs::SnapshotHeader older;
  ASSERT_EQ(prefs::ParseSnapshotHeader(ReadFile(profile.path() / "prefs.snapshot.gen-1"), true, &older),
            prefs::HeaderKind::Current);
  std::string bytes = ReadFile(snapshot);
  bytes[prefs::kSnapshotHeaderSize + 10] ^= 0x01;
  WriteFile(snapshot, bytes);

  Launch();
  const std::string told = "Your profile was restored from " + platform::LocalTimeText(older.created);
  EXPECT_EQ(Notices(), Json::array({told}));
  EXPECT_EQ(game->app().prefs().GetInt("Cash", 0), 502) << "nothing was lost: the journals after that copy are there";
  // Drawn over the first screen (no banner, no level): the amber edge of the notice's strip at
  // the top.
  game->Ok({{"cmd", "step"}, {"frames", 2}});
  const auto edge = game->Draw().PixelAt(122, 30);
  EXPECT_EQ(edge.r, 255);
  EXPECT_EQ(edge.g, 196);
  game->Ok({{"cmd", "step"}, {"frames", 60}, {"dt", 0.2}});
  EXPECT_EQ(Notices(), Json::array()) << "gone after its seconds";
  Quit();

  Launch();
  EXPECT_EQ(Notices(), Json::array()) << "told once: the next launch finds a whole profile";
  Quit();
}

TEST_F(ProfileNoticesTest, ProgressThatCannotBeSavedIsToldWhileItLasts) {
  Launch();
  EXPECT_EQ(Notices(), Json::array());
  const std::string long_key(70000, 'k');
  const Json answer = game->Ok({{"cmd", "set_pref"}, {"key", long_key}, {"int", 1}});
  EXPECT_EQ(answer, Json({{"ok", true}, {"durable", false}}));
  game->Ok({{"cmd", "step"}, {"frames", 600}});
  EXPECT_EQ(Notices(), Json::array({"Progress can't be saved: a key of 70000 bytes is too long to store"}));
  const auto strip = game->Draw().PixelAt(1120, 14);
  EXPECT_LT(strip.r + strip.g + strip.b, 3 * 60) << "the dark strip behind the text";
  EXPECT_EQ(game->app().Close(), "a key of 70000 bytes is too long to store");
  Quit();
}

}  // namespace
}  // namespace flow_test
