// The bot on the shipped maps: from a fixed seed it wins the first level of every story, playing
// through the world's controls only.
#include "level/bot_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

const std::filesystem::path kContent = std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content";

TEST(Bot, WinsTheFirstLevelOfEveryStoryFromAFixedSeed) {
  for (int story = 0; story < 4; ++story) {
    std::ostringstream err;
    const auto r = level::PlayBotLevel(kContent, story, 1, 1, err);
    ASSERT_TRUE(r) << err.str();
    EXPECT_TRUE(r->won) << "story " << story;
    EXPECT_EQ(r->kills, r->enemies);
    EXPECT_GT(r->timeLeft, 0);
    EXPECT_LE(r->timeLeft, level::PracticeTimeLimit(r->enemies));
    EXPECT_GE(r->shotsFired, r->shotsHit);
    EXPECT_GE(r->shotsHit, r->kills);  // every kill took at least one hit
  }
}

TEST(Bot, TheSameSeedPlaysTheSameGame) {
  std::ostringstream a, b, err;
  EXPECT_EQ(level::RunBot(kContent, 2, 5, a, err), 0);
  EXPECT_EQ(level::RunBot(kContent, 2, 5, b, err), 0);
  EXPECT_EQ(a.str(), b.str());
  EXPECT_NE(a.str().find("story 1 level 1: "), std::string::npos) << a.str();
  EXPECT_NE(a.str().find("wins "), std::string::npos);
}

TEST(Bot, AMissingMapIsReportedNotPlayed) {
  std::ostringstream out, err;
  EXPECT_EQ(level::RunBot(std::filesystem::temp_directory_path() / "strikeline-no-content", 1, 1, out, err), 1);
  EXPECT_NE(err.str().find("story0_level01.tmj: cannot be read"), std::string::npos) << err.str();
  EXPECT_NE(out.str().find("wins 0, losses 0"), std::string::npos) << out.str();
}

}  // namespace
