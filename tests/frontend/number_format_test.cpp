/*
 * Checks the helpers that turn numbers into menu text, turn object names into list positions and
 * build web links. The formatting and link functions are called directly with a value and compared
 * with exact text. The list helpers also need an engine, since they report an ignored name or a
 * missing selection in its log. The locale test changes state of the whole process and has to put
 * it back before it ends.
 */
#include "frontend/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "frontend/list_index.h"
#include "platform/engine/engine.h"
#include "services/web_link.h"

namespace {

using frontend::FormatGeneral;
using frontend::FormatPlayTime;
using frontend::FormatTruncated;
using frontend::FormatTwoDecimals;

// Whole days drop out: 86400 seconds is exactly one day and gives 00:00:00, while 90061 is a day
// plus 1 h 1 min 1 s. A negative duration keeps its sign in the seconds field.
TEST(NumberFormat, PlayTimeShowsTheHoursComponentOfTheDuration) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {86399, "23:59:59"},
      {86400, "00:00:00"}, {90061, "01:01:01"}, {-5, "00:00:-05"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatPlayTime(seconds), text) << seconds;
}

// NaN becomes 0 and values beyond 32 bits stop at the integer limits. A plain cast of such floats
// would be undefined behaviour in C++.
TEST(NumberFormat, AccuracyIsTruncatedTowardZero) {
  const std::pair<float, const char*> cases[] = {
      {66.9f, "66"}, {0.0f, "0"}, {100.0f, "100"}, {0.99f, "0"}, {-3.7f, "-3"},
      {std::numeric_limits<float>::quiet_NaN(), "0"}, {1e20f, "2147483647"}, {-1e20f, "-2147483648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatTruncated(value), text) << value;
}

TEST(NumberFormat, LongestShotUsesTheGeneralFormWithSevenDigits) {
  const std::pair<float, const char*> cases[] = {
      {12.5f, "12.5"}, {0.0f, "0"}, {100.0f, "100"}, {1.0f / 3.0f, "0.3333333"}, {123456.78f, "123456.8"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatGeneral(value), text) << value;
}

TEST(NumberFormat, ProgressHasTwoDecimalsWithAPointWhateverTheLocale) {
  // A locale with a decimal comma must not change the texts (when the system has one).
  const char* saved = std::setlocale(LC_ALL, nullptr);
  // The text is copied before the next setlocale call, which may overwrite the buffer the pointer
  // refers to.
  const std::string restore = saved ? saved : "C";
  // On a system without this locale the call returns null and changes nothing, so the checks below
  // then run under the current one.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  EXPECT_EQ(FormatTwoDecimals(37.5f), "37.50");
  EXPECT_EQ(FormatTwoDecimals(0.0f), "0.00");
  EXPECT_EQ(FormatTwoDecimals(120.0f), "120.00");
  EXPECT_EQ(FormatTwoDecimals(100.0f / 3.0f), "33.33");
  EXPECT_EQ(FormatGeneral(12.5f), "12.5");
  std::setlocale(LC_ALL, restore.c_str());
}

TEST(ListIndex, OnlyADecimalIndexInsideTheListIsTaken) {
  engine::Engine e;
  // With three entries, 2 is the last valid index and 3 is just past the end. The eleven-digit
  // number doesn't fit 32 bits and must be refused, not wrapped.
  const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
      {"0", 0}, {"2", 2}, {"3", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt}, {"1a", std::nullopt},
      {" 1", std::nullopt}, {"+1", std::nullopt}, {"StoryBtn", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    const std::size_t before = e.LogLines().size();
    EXPECT_EQ(frontend::ParseListIndex(e, name, 3, "the test list"), expected) << '"' << name << '"';
    EXPECT_EQ(e.LogLines().size(), before + (expected ? 0 : 1)) << "one log line per ignored name";
  }
}

TEST(ListIndex, NothingSelectedIsIgnored) {
  engine::Engine e;
  EXPECT_EQ(frontend::SelectedListIndex(e, 3, "the test list"), std::nullopt);
  ASSERT_EQ(e.LogLines().size(), 1u);
  EXPECT_EQ(e.LogLines()[0], "Ignored a click in the test list: nothing is selected");
}

TEST(WebLink, QueryValuesAreEncodedAndTheBaseLosesItsTrailingSlash) {
  EXPECT_EQ(services::WithQuery("https://s.example/", "/store/apps/details", "id", "games.strikeline.fps"),
            "https://s.example/store/apps/details?id=games.strikeline.fps");
  // An unescaped & would start another parameter. The accented letter is two bytes in UTF-8, so it
  // becomes two escapes.
  EXPECT_EQ(services::WithQuery("https://s.example", "/p", "id", "a&b=c d/é"), "https://s.example/p?id=a%26b%3Dc%20d%2F%C3%A9");
}

}  // namespace
