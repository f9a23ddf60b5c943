// A locked level on the shipped level list says so by shape: a lock on its row where an open one
// has its stars, and a lock with a line of text where an open one has its Play button.
#include <gtest/gtest.h>

#include <string>

#include "scenarios/driver_session.h"
#include "scenarios/player_moves.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

TEST(LevelLocks, ALockedLevelShowsItsLockWhereAnOpenOneShowsStarsAndPlay) {
  test_support::TempFolder profile;
  GameSession game({profile.path()});
  ReachMenu(game);
  Tap(game, paths::kMenuPlay);
  Tap(game, paths::StoryEntry(0));
  struct Case {
    int level;
    bool open;
  } const cases[] = {{0, true}, {1, false}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level + 1));
    Tap(game, paths::LevelEntry(c.level));
    const std::string row = paths::LevelEntry(c.level);
    EXPECT_EQ(Shown(game, row + "/LockIcon"), !c.open);
    EXPECT_EQ(Shown(game, row + "/Stars"), c.open);
    EXPECT_EQ(Shown(game, paths::kLevelPlay), c.open);
    EXPECT_EQ(Shown(game, "/Canvas/StoryAndLevelScreen/Detail/LockedNotice"), !c.open);
  }
}

}  // namespace
}  // namespace scenario
