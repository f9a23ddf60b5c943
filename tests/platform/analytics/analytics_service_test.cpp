/*
 * Logs events through an AnalyticsService into a temporary folder, then reads the files back to
 * check their lines, their rotation and the handling of failed writes. An event goes both into the
 * list that Events returns, with its name as given, and into events.jsonl as one JSON line. When a
 * line would take that file past the size limit, the file becomes events.1.jsonl and older ones
 * move up a number. The fixture supplies the clock, session id, limit and number of kept files,
 * which makes times and sizes predictable. Problems reach the tests through a log callback, and a
 * lasting problem is expected to be logged once, not once per event.
 */
#include "platform/analytics/analytics_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/event_record.h"
#include "platform/analytics/events_tool.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace analytics {
namespace {

using test_support::ReadFile;
using test_support::ReadLines;
using test_support::TempFolder;
using test_support::WriteFile;
using Json = nlohmann::json;
using std::chrono::milliseconds;
using std::chrono::sys_days;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// 2026-12-23T14:05:01.123Z
const std::chrono::system_clock::time_point kNoon =
    sys_days{std::chrono::year{2026} / 12 / 23} + 14h + 5min + 1s + 123ms;

class AnalyticsServiceTest : public testing::Test {
 protected:
  // An empty folder argument stands for the fixture's own temporary folder. The kept count
  // includes the current file: with 3, events.jsonl has two older files beside it.
  std::unique_ptr<AnalyticsService> MakeService(std::uintmax_t limit = kDefaultRollOverBytes,
                                                std::string session = "0123456789abcdef",
                                                fs::path folder = {}, int kept = kDefaultKeptEventLogs) {
    // The lambdas read log_ and now_ at the time they are called, so a test moves the clock by
    // changing now_. They capture this, so the service must not outlive the fixture.
    return std::make_unique<AnalyticsService>(
        folder.empty() ? folder_.path() : folder, [this](const std::string& line) { log_.push_back(line); },
        limit, [this] { return now_; }, std::move(session), kept);
  }
  fs::path Current() const { return folder_.path() / "events.jsonl"; }
  // Age 1 is the file rolled most recently; a higher number is older.
  fs::path Older(int age = 1) const { return folder_.path() / ("events." + std::to_string(age) + ".jsonl"); }
  std::vector<std::string> NamesIn(const fs::path& file) const {
    std::vector<std::string> names;
    // A line that is not valid JSON makes parse throw, which fails the test instead of dropping
    // the line from the result.
    for (const auto& line : ReadLines(file)) names.push_back(Json::parse(line).at("name"));
    return names;
  }

  TempFolder folder_;
  std::vector<std::string> log_;
  std::chrono::system_clock::time_point now_ = kNoon;
};

TEST_F(AnalyticsServiceTest, EventsReachTheFileInOrderAsJsonWithTimeAndSession) {
  auto service = MakeService();
  const std::vector<std::string> names = {"Loading", "Menu_Screen", "Level_Start_12", "Menu_Screen"};
  for (const auto& name : names) {
    service->LogEvent(name);
    // Steps of a quarter second turn .123 into .373, .623 and .873.
    now_ += 250ms;
  }

  const auto lines = ReadLines(Current());
  ASSERT_EQ(lines.size(), names.size());
  const std::vector<std::string> times = {"2026-12-23T14:05:01.123Z", "2026-12-23T14:05:01.373Z",
                                          "2026-12-23T14:05:01.623Z", "2026-12-23T14:05:01.873Z"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Json record = Json::parse(lines[i]);
    EXPECT_EQ(record.at("name"), names[i]);
    EXPECT_EQ(record.at("session"), "0123456789abcdef");
    EXPECT_EQ(record.at("time"), times[i]);
  }
  EXPECT_EQ(service->Events(), names);
  // The last line ends in a newline too, so the next append starts on a line of its own.
  EXPECT_EQ(ReadFile(Current()).back(), '\n');
  EXPECT_TRUE(log_.empty());
}

TEST_F(AnalyticsServiceTest, ParamsGoToTheLineAndToEveryListenerAsGiven) {
  auto service = MakeService();
  std::vector<std::string> heard;
  service->AddListener([&](const EventRecord& record) { heard.push_back(record.name + " " + record.params.dump()); });
  service->LogEvent("LevelFail", {{"cause", "time_out"}, {"level", 12}, {"weapon", nullptr}});
  service->LogEvent("Loading");

  const auto lines = ReadLines(Current());
  ASSERT_EQ(lines.size(), 2u);
  // Compared as raw text because parsing would hide the order of the keys, which is time, session,
  // name, params and not alphabetical. The null weapon is kept as null, not left out.
  EXPECT_EQ(lines[0], R"({"time":"2026-12-23T14:05:01.123Z","session":"0123456789abcdef","name":"LevelFail",)"
                      R"("params":{"cause":"time_out","level":12,"weapon":null}})");
  // An event logged without params still carries the key, with an empty object.
  EXPECT_EQ(Json::parse(lines[1]).at("params"), Json::object());
  EXPECT_THAT(heard, testing::ElementsAre(R"(LevelFail {"cause":"time_out","level":12,"weapon":null})", "Loading {}"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(AnalyticsServiceTest, ParamsThatAreNotAnObjectAreRecordedAsNoneAndLoggedOncePerName) {
  auto service = MakeService();
  // An array, a number and a string are all turned away as params, but the events are still
  // written. Three events under two names give two log lines.
  service->LogEvent("PauseGame", Json::array({1, 2}));
  service->LogEvent("PauseGame", Json(7));
  service->LogEvent("ResumeGame", Json("text"));
  for (const auto& line : ReadLines(Current())) EXPECT_EQ(Json::parse(line).at("params"), Json::object());
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_THAT(log_[0], testing::HasSubstr("\"PauseGame\" came with params that are not an object"));
}

TEST_F(AnalyticsServiceTest, AwkwardNamesStayOneValidJsonLineEach) {
  auto service = MakeService();
  // The names hold a quote and a backslash, a line break, a byte that is not valid UTF-8, and a
  // valid two-byte letter.
  const std::vector<std::string> names = {"quote\"back\\slash", "line\nbreak", "bad\xff utf8", "caf\xc3\xa9"};
  for (const auto& name : names) service->LogEvent(name);

  const auto lines = ReadLines(Current());
  ASSERT_EQ(lines.size(), names.size());
  EXPECT_EQ(Json::parse(lines[0]).at("name"), names[0]);
  EXPECT_EQ(Json::parse(lines[1]).at("name"), names[1]);
  // The three bytes are the UTF-8 form of U+FFFD, the replacement character.
  EXPECT_EQ(Json::parse(lines[2]).at("name"), "bad\xef\xbf\xbd utf8");  // replaced, not dropped
  EXPECT_EQ(Json::parse(lines[3]).at("name"), names[3]);
  EXPECT_EQ(service->Events(), names);  // memory keeps the name exactly as given
}

TEST_F(AnalyticsServiceTest, NewSessionIdIsSixteenHexDigitsAndDiffersPerLaunch) {
  const std::string a = AnalyticsService::NewSessionId();
  const std::string b = AnalyticsService::NewSessionId();
  EXPECT_THAT(a, testing::MatchesRegex("[0-9a-f]{16}"));
  EXPECT_THAT(b, testing::MatchesRegex("[0-9a-f]{16}"));
  EXPECT_NE(a, b);
}

TEST(AnalyticsTime, FormatsUtcWithMilliseconds) {
  struct Case {
    std::chrono::system_clock::time_point time;
    const char* text;
  };
  // One millisecond before the epoch has to give .999 of the previous second, which needs rounding
  // down and not toward zero. The other rows cover the epoch itself, the last millisecond of a
  // leap day and a remainder below one millisecond.
  const Case cases[] = {
      {std::chrono::system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
      {kNoon, "2026-12-23T14:05:01.123Z"},
      {sys_days{std::chrono::year{2028} / 2 / 29} + 23h + 59min + 59s + 999ms, "2028-02-29T23:59:59.999Z"},
      {std::chrono::system_clock::time_point{} - 1ms, "1969-12-31T23:59:59.999Z"},
      {kNoon + std::chrono::microseconds(999), "2026-12-23T14:05:01.123Z"},  // truncated, not rounded
  };
  for (const auto& c : cases) EXPECT_EQ(AnalyticsService::FormatUtc(c.time), c.text);
}

TEST_F(AnalyticsServiceTest, RotationKeepsTheNewestFilesAndDropsTheOldest) {
  // Every line has the same length here, so the limit is a whole number of lines.
  const std::size_t line_size = Json{{"time", "2026-12-23T14:05:01.123Z"}, {"session", "0123456789abcdef"},
                                     {"name", "A0"}, {"params", Json::object()}}.dump().size() + 1;
  // A line that reaches the limit exactly still fits, so A1 joins A0 and B0 causes the first roll.
  // The six events then fill the three kept files with two lines each.
  auto service = MakeService(line_size * 2, "0123456789abcdef", {}, 3);
  const std::vector<std::string> names = {"A0", "A1", "B0", "B1", "C0", "C1"};
  for (const auto& name : names) service->LogEvent(name);
  EXPECT_THAT(NamesIn(Older(2)), testing::ElementsAre("A0", "A1"));
  EXPECT_THAT(NamesIn(Older(1)), testing::ElementsAre("B0", "B1"));
  EXPECT_THAT(NamesIn(Current()), testing::ElementsAre("C0", "C1"));

  // The next rotation drops A: three files are kept, the newest ones.
  service->LogEvent("D0");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder_.path())) files.push_back(entry.path().filename());
  EXPECT_THAT(files, testing::UnorderedElementsAre("events.jsonl", "events.1.jsonl", "events.2.jsonl"));
  EXPECT_THAT(NamesIn(Older(2)), testing::ElementsAre("B0", "B1"));
  EXPECT_THAT(NamesIn(Older(1)), testing::ElementsAre("C0", "C1"));
  EXPECT_THAT(NamesIn(Current()), testing::ElementsAre("D0"));
  for (const fs::path& file : {Older(2), Older(1), Current()}) EXPECT_LE(fs::file_size(file), line_size * 2);

  std::ostringstream out, err;
  EXPECT_EQ(CountEvents(folder_.path(), out, err), 0);
  // The A events went with the dropped file, so the count no longer sees them, while the list in
  // memory below still has all 7.
  EXPECT_EQ(out.str(), "1 B0\n1 B1\n1 C0\n1 C1\n1 D0\n");
  EXPECT_TRUE(err.str().empty());
  EXPECT_EQ(service->Events().size(), 7u);
  EXPECT_TRUE(log_.empty());
}

TEST_F(AnalyticsServiceTest, LineLongerThanTheLimitStillGetsWritten) {
  // Ten bytes is less than one line. First goes into an empty file, and Second finds it over the
  // limit and rolls it, so each file ends up with one whole line.
  auto service = MakeService(10);
  service->LogEvent("First");
  service->LogEvent("Second");
  EXPECT_EQ(Json::parse(ReadLines(Older()).at(0)).at("name"), "First");
  EXPECT_EQ(Json::parse(ReadLines(Current()).at(0)).at("name"), "Second");
}

TEST_F(AnalyticsServiceTest, FailedRollOverLogsOnceAndKeepsAppending) {
  // A folder with something in it sits at the path of events.1.jsonl, so neither a rename over it
  // nor a plain remove can succeed.
  fs::create_directories(Older() / "in_the_way");
  // Two kept files leave that path as the only place to roll to. With a limit of 10 each event
  // after the first calls for a roll, yet only one log line is expected.
  auto service = MakeService(10, "0123456789abcdef", {}, 2);
  for (int i = 0; i < 4; ++i) service->LogEvent("Loading");
  EXPECT_EQ(ReadLines(Current()).size(), 4u);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_THAT(log_[0], testing::HasSubstr("cannot roll"));

  fs::remove_all(Older());
  service->LogEvent("Menu_Screen");
  // Once the path is free, the next event completes the roll. All four lines move together, and
  // the new event starts a fresh file.
  EXPECT_EQ(ReadLines(Older()).size(), 4u);
  EXPECT_EQ(ReadLines(Current()).size(), 1u);
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(AnalyticsServiceTest, NextLaunchAppendsAndMendsATornLastLine) {
  // The temporary service is destroyed at the end of this statement, so none is alive when the
  // torn text is added, as between two launches.
  MakeService(kDefaultRollOverBytes, "aaaaaaaaaaaaaaaa")->LogEvent("Loading");
  // A crash in the middle of a write.
  std::ofstream(Current(), std::ios::app) << "{\"time\":\"2026-12-";

  MakeService(kDefaultRollOverBytes, "bbbbbbbbbbbbbbbb")->LogEvent("Menu_Screen");

  const auto lines = ReadLines(Current());
  // The fragment stays on a line of its own, because the new launch ends it with a newline before
  // writing. Otherwise the new event would be glued to it and both would be unreadable.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Json::parse(lines[0]).at("session"), "aaaaaaaaaaaaaaaa");
  // With its third argument false, parse returns a discarded value for bad text instead of
  // throwing.
  EXPECT_TRUE(Json::parse(lines[1], nullptr, false).is_discarded());
  EXPECT_EQ(Json::parse(lines[2]).at("session"), "bbbbbbbbbbbbbbbb");
  EXPECT_EQ(Json::parse(lines[2]).at("name"), "Menu_Screen");
}

TEST_F(AnalyticsServiceTest, MalformedNameIsRecordedAndLoggedOnceForEachDistinctName) {
  const std::string forty(40, 'a');
  // The name of 41 letters is one too long; the good list has the one of exactly 40. The others
  // are empty, start with a digit or underscore, or contain a space, a hyphen, a non-ASCII letter
  // or a line break.
  const std::vector<std::string> bad = {"", "1Level", "_Level", "Level Start", "Level-Start", forty + "a",
                                        "Caf\xc3\xa9", "Line\nBreak"};
  const std::vector<std::string> good = {"A", "x9", "Level_Start_12", forty};
  auto service = MakeService();
  for (const auto& name : good) service->LogEvent(name);
  EXPECT_TRUE(log_.empty());

  for (const auto& name : bad) {
    SCOPED_TRACE(Json(name).dump());
    const std::size_t before = log_.size();
    service->LogEvent(name);
    service->LogEvent(name);
    ASSERT_EQ(log_.size(), before + 1);
    EXPECT_THAT(log_.back(), testing::HasSubstr("is not 1 to 40 letters"));
    // One of the names contains a line break, so the message has to escape it to stay on one line.
    EXPECT_EQ(log_.back().find('\n'), std::string::npos);
  }
  // 4 good names once and 8 bad ones twice make 20: a bad name is reported but its events are
  // kept.
  EXPECT_EQ(ReadLines(Current()).size(), good.size() + 2 * bad.size());  // the line break is escaped
  EXPECT_EQ(service->Events().size(), good.size() + 2 * bad.size());
}

TEST_F(AnalyticsServiceTest, UnwritableLogLogsOnceKeepsEventsInMemoryAndRecovers) {
  fs::create_directory(Current());  // the log's own path is taken by a folder
  auto service = MakeService();
  service->LogEvent("Loading");
  service->LogEvent("Menu_Screen");
  service->LogEvent("Menu_Screen");
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_THAT(log_[0], testing::HasSubstr("events.jsonl"));
  EXPECT_THAT(service->Events(), testing::ElementsAre("Loading", "Menu_Screen", "Menu_Screen"));

  // Freeing the path is enough for the next event to be written. The three events missed before
  // are not written afterwards, so the file has one line.
  fs::remove(Current());
  service->LogEvent("Store_Screen");
  const auto lines = ReadLines(Current());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Json::parse(lines[0]).at("name"), "Store_Screen");
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(AnalyticsServiceTest, ProfileFolderThatCannotExistLogsOnce) {
  WriteFile(folder_.path() / "plain_file", "x");
  // A plain file stands where a parent folder is needed, so the folder cannot be created whatever
  // rights the user has.
  auto service = MakeService(kDefaultRollOverBytes, "0123456789abcdef", folder_.path() / "plain_file" / "profile");
  for (int i = 0; i < 5; ++i) service->LogEvent("Loading");
  EXPECT_EQ(log_.size(), 1u);
  EXPECT_EQ(service->Events().size(), 5u);
}

TEST_F(AnalyticsServiceTest, ReadOnlyFolderLogsOnceAndKeepsEvents) {
  // Permissions do not bind the superuser, so the service runs as an unprivileged user.
  const fs::path folder = test_support::FolderForUnprivileged(folder_.path(), "profile");
  // Without the write permission the folder can be entered and listed, but no file can be created
  // in it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  const auto run = test_support::RunUnprivileged([&] {
    auto service = MakeService(kDefaultRollOverBytes, "0123456789abcdef", folder);
    service->LogEvent("Loading");
    service->LogEvent("Menu_Screen");
    std::ostringstream out;
    // The findings are packed into one string, which comes back in run.output and is compared
    // below.
    out << "logged=" << log_.size() << " file=" << fs::exists(folder / "events.jsonl") << " events=";
    for (const auto& name : service->Events()) out << name << ",";
    return out.str();
  });
  if (!run.ran) GTEST_SKIP() << "needs an unprivileged user: " << run.skipped;
  EXPECT_EQ(run.output, "logged=1 file=0 events=Loading,Menu_Screen,");
}

TEST_F(AnalyticsServiceTest, MissingProfileFolderIsCreated) {
  // Two levels are missing here, so creating just the last folder would not be enough.
  auto service = MakeService(kDefaultRollOverBytes, "0123456789abcdef", folder_.path() / "new" / "profile");
  service->LogEvent("Loading");
  EXPECT_EQ(ReadLines(folder_.path() / "new" / "profile" / "events.jsonl").size(), 1u);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace analytics
