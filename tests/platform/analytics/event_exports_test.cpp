// The event log read back: every kept file in order, damaged lines skipped and counted, and the
// exports that standard tools take (CSV, SQLite) and the funnel a designer reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/event_columns.h"
#include "platform/analytics/event_log_reader.h"
#include "platform/analytics/events_tool.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace analytics {
namespace {

using test_support::TempFolder;
using test_support::WriteFile;
using testing::ElementsAre;
using testing::HasSubstr;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// nlohmann::json keeps object keys sorted, so name comes first here, unlike in the lines the
// service writes. A reader has to find fields by key, not by position. dump() escapes line breaks,
// so the result is one line whatever the values hold.
std::string Line(const std::string& session, const std::string& name, const Json& params = Json::object()) {
  return Json{{"time", "2026-12-23T14:05:01.123Z"}, {"session", session}, {"name", name}, {"params", params}}.dump() +
         "\n";
}
// As the game wrote lines before they had params.
std::string OldLine(const std::string& session, const std::string& name) {
  // The params key is absent altogether, which is a different case for the reader from an empty
  // object.
  return Json{{"time", "2026-12-23T14:05:01.123Z"}, {"session", session}, {"name", name}}.dump() + "\n";
}
// Takes the other params by value and adds to that copy. A story or level already in it is
// overwritten.
Json Level(int story, int level, Json more = Json::object()) {
  more["story"] = story;
  more["level"] = level;
  return more;
}

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Gives the tool string streams in place of the real output and error, so a test can check both
// texts and the status. It accepts anything callable with two streams that returns an int.
template <class Tool>
ToolRun RunTool(Tool tool) {
  std::ostringstream out, err;
  const int status = tool(out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> NamesRead(const fs::path& folder, EventLogReading* reading = nullptr) {
  std::vector<std::string> names;
  // The reader hands over one record at a time, so the order of names is the order of reading. The
  // summary it returns is passed on only if the caller asked for it.
  const EventLogReading read = ReadEventLog(folder, [&](const EventRecord& r) { names.push_back(r.name); });
  if (reading) *reading = read;
  return names;
}

TEST(EventLogReading, EveryKeptFileOldestFirstWhateverNumberWasKept) {
  TempFolder folder;
  WriteFile(folder.path() / "events.jsonl", Line("s", "Now"));
  WriteFile(folder.path() / "events.1.jsonl", Line("s", "One"));
  WriteFile(folder.path() / "events.2.jsonl", Line("s", "Two"));
  // Eleven has to come first because the numbers are compared as numbers. Sorted downward as text,
  // the order would be 2, 11, 1. The gap between 2 and 11 must not end the search either.
  WriteFile(folder.path() / "events.11.jsonl", Line("s", "Eleven"));  // left by a setting that kept more
  // Not the log's: never read.
  WriteFile(folder.path() / "events.01.jsonl", Line("s", "Stray"));
  WriteFile(folder.path() / "events.x.jsonl", Line("s", "Stray"));
  WriteFile(folder.path() / "events.-1.jsonl", Line("s", "Stray"));
  WriteFile(folder.path() / "events.jsonl.bak", Line("s", "Stray"));
  // The strays are missing because a leading zero, a letter, a minus sign and an extra suffix each
  // rule a name out.
  EXPECT_THAT(NamesRead(folder.path()), ElementsAre("Eleven", "Two", "One", "Now"));
}

TEST(EventLogReading, DamagedLinesAreSkippedAndCountedAndOldLinesHaveNoParams) {
  TempFolder folder;
  // Each damaged line fails in its own way: params that are not an object, a time that is not a
  // string, a null session, too great a length and broken JSON. The long one is valid JSON. Its
  // padding alone has kMaxEventLineBytes characters, so the whole line is over the limit.
  WriteFile(folder.path() / "events.jsonl",
            OldLine("s", "Old") +
                "{\"name\":\"BadParams\",\"params\":[1]}\n"
                "{\"name\":\"BadTime\",\"time\":5}\n"
                "{\"name\":\"BadSession\",\"session\":null}\n"
                "{\"name\":\"Long\",\"params\":{\"pad\":\"" + std::string(kMaxEventLineBytes, 'x') + "\"}}\n"
                "{\"name\":\"Torn\",\"par\n"
                "\n" +
                Line("s", "Good", {{"kills", 3}}));
  std::vector<EventRecord> records;
  const EventLogReading reading =
      ReadEventLog(folder.path(), [&](const EventRecord& record) { records.push_back(record); });
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "Old");
  // Missing params are read as an empty object, so code that uses records needs no separate case
  // for old lines.
  EXPECT_EQ(records[0].params, Json::object());
  EXPECT_EQ(records[1].params, Json({{"kills", 3}}));
  EXPECT_EQ(reading.records, 2);
  // BadParams, BadTime, BadSession, Long and Torn make five. The blank line counts neither as a
  // record nor as skipped.
  EXPECT_EQ(reading.skipped, 5);
  EXPECT_TRUE(reading.failures.empty());
}

TEST(EventsCsv, OneRowPerEventWithEveryKnownParamInItsColumnAndNothingRunnable) {
  TempFolder folder;
  WriteFile(folder.path() / "events.jsonl",
            Line("s1", "LevelFail",
                 Level(1, 2, {{"cause", "time_out"}, {"timeLeft", 0}, {"accuracy", 87.5}, {"weapon", "Wasp"}})) +
                Line("s1", "Show_Interstitial", {{"adType", "interstitial"}, {"placement", "level_pause"}, {"shown", false}}) +
                Line("s1", "RateUs", {{"url", "https://x.example/a?b=1,2&c=\"d\""}}) +
                Line("s1", "=HYPERLINK(\"x\")", {{"weapon", "-Shotgun"}, {"kills", "three"}}) + OldLine("s0", "Loading"));
  const ToolRun run = RunTool([&](std::ostream& out, std::ostream& err) { return ExportCsv(folder.path(), out, err); });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::vector<std::string> rows;
  std::istringstream lines(run.out);
  // Splitting at line breaks is enough here because no value in this log contains one. The header
  // and five events give six rows.
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0],
            "time,session,name,story,level,enemies,kills,headShots,shots,timeLeft,accuracy,health,weapon,outcome,cause,"
            "adType,placement,reward,shown,url,game,params");
  const std::string time = "2026-12-23T14:05:01.123Z,s1,";
  // A timeLeft of 0 is written as 0 while absent params leave their cells empty, so zero and
  // unknown stay apart. The last cell repeats all the params as JSON, quoted, with each inner
  // quote doubled as CSV requires.
  EXPECT_EQ(rows[1], time + "LevelFail,1,2,,,,,0,87.5,,Wasp,,time_out,,,,,,,"
                            R"("{""accuracy"":87.5,""cause"":""time_out"",""level"":2,""story"":1,""timeLeft"":0,""weapon"":""Wasp""}")");
  EXPECT_EQ(rows[2], time + "Show_Interstitial,,,,,,,,,,,,,interstitial,level_pause,,false,,,"
                            R"("{""adType"":""interstitial"",""placement"":""level_pause"",""shown"":false}")");
  // The comma and the quotes in the address force a quoted cell; unquoted, the comma would shift
  // the columns after it.
  EXPECT_THAT(rows[3], HasSubstr(R"(,"https://x.example/a?b=1,2&c=""d""",)"));
  // Text a spreadsheet would run as a formula is marked as text; a param of the wrong kind is
  // left out of its column but kept in the params.
  EXPECT_THAT(rows[4], testing::StartsWith(time + R"csv("'=HYPERLINK(""x"")",,,,,,,,,,'-Shotgun,)csv"));
  EXPECT_THAT(rows[4], HasSubstr(R"(""kills"":""three"")"));
  EXPECT_EQ(rows[5], "2026-12-23T14:05:01.123Z,s0,Loading,,,,,,,,,,,,,,,,,,,{}");
}

// The log and the exported database live in separate folders, so listing the output folder shows
// exactly what an export left there.
class EventsSqlite : public ::testing::Test {
 protected:
  ToolRun Export(const fs::path& database) {
    return RunTool([&](std::ostream& out, std::ostream& err) { return ExportSqlite(log.path(), database, out, err); });
  }
  // The rows of `sql`, each row its columns joined by '|', NULL as "null".
  std::vector<std::string> Query(const fs::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Opening read-only does not create a missing database, so an export that wrote nothing fails
    // here instead of yielding an empty result.
    EXPECT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // EXPECT_EQ does not stop the function, and a failed prepare leaves the statement null, so the
    // loop checks for that first.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        // SQLite returns numbers as text here, but a null pointer for NULL, from which a
        // std::string must not be built.
        row += (i ? "|" : "") + (text ? std::string(reinterpret_cast<const char*>(text)) : std::string("null"));
      }
      rows.push_back(row);
    }
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // prepared statement is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
  }
  std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    // The iteration order is unspecified, which does not matter to the callers here: they expect
    // one name or none.
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
    return files;
  }

  TempFolder log, out;
};

TEST_F(EventsSqlite, EveryEventIsARowWithTypedColumnsInLogOrder) {
  // The rolled file is older, so its event gets id 1. The line that is not an event takes no id
  // and shows up only in the count of skipped lines.
  WriteFile(log.path() / "events.1.jsonl", OldLine("s0", "Level_Start_1") + "not an event\n");
  WriteFile(log.path() / "events.jsonl",
            Line("s1", "Level_Start_1", Level(1, 1, {{"timeLeft", 60}})) +
                Line("s1", "LevelComplete", Level(1, 1, {{"outcome", "complete"}, {"timeLeft", 41.25}, {"kills", 4}})) +
                Line("s1", "Level_Start_2", Level(1, 2)) +
                Line("s1", "LevelFail", Level(1, 2, {{"outcome", "fail"}, {"cause", "killed"}, {"timeLeft", 12.5}})) +
                Line("s2", "Show_RewardedVideo", {{"adType", "rewarded"}, {"shown", true}, {"reward", "Cash"}}));
  const fs::path database = out.path() / "events.db";
  const ToolRun run = Export(database);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "wrote 6 event(s) to " + database.string() + "\n");
  EXPECT_EQ(run.err, "skipped 1 malformed line(s)\n");
  // The database is alone in its folder: no journal or other helper file stays beside it.
  EXPECT_THAT(FilesIn(out.path()), ElementsAre("events.db"));

  // Events without a story or level have NULL there, not 0, so they cannot be mistaken for a real
  // level. The params column holds the whole object as JSON text.
  EXPECT_THAT(Query(database, "SELECT id, session, name, story, level, params FROM events ORDER BY id"),
              ElementsAre("1|s0|Level_Start_1|null|null|{}", "2|s1|Level_Start_1|1|1|{\"level\":1,\"story\":1,\"timeLeft\":60}",
                          testing::StartsWith("3|s1|LevelComplete|1|1|"), "4|s1|Level_Start_2|1|2|{\"level\":2,\"story\":1}",
                          testing::StartsWith("5|s1|LevelFail|1|2|"), testing::StartsWith("6|s2|Show_RewardedVideo|null|null|")));
  // typeof shows how a value is stored, which the printed text would not: 4 is an integer and
  // 41.25 a real. The JSON true of event 6 becomes 1, as SQLite has no boolean type.
  EXPECT_THAT(Query(database, "SELECT typeof(kills), typeof(timeLeft), typeof(cause), shown FROM events WHERE id >= 3 "
                              "AND name <> 'Level_Start_2' ORDER BY id"),
              ElementsAre("integer|real|null|null", "null|real|text|null", "null|null|null|1"));
  // The question docs/analytics.md answers: the win share and the mean time left per level.
  EXPECT_THAT(Query(database,
                    "SELECT story, level, COUNT(*), SUM(outcome = 'complete'), ROUND(AVG(timeLeft), 2) FROM events "
                    "WHERE name IN ('LevelComplete', 'LevelFail') GROUP BY story, level ORDER BY story, level"),
              ElementsAre("1|1|1|1|41.25", "1|2|1|0|12.5"));
}

TEST_F(EventsSqlite, AnExistingFileIsNeverTouched) {
  WriteFile(log.path() / "events.jsonl", Line("s", "Loading"));
  const fs::path database = out.path() / "mine.db";
  WriteFile(database, "my own notes");
  const ToolRun run = Export(database);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "cannot write " + database.string() + ": it exists; name a new file\n");
  // The old text is compared after the run, so opening the file for writing and truncating it
  // would be noticed even if the export then failed.
  EXPECT_EQ(test_support::ReadFile(database), "my own notes");
  EXPECT_THAT(FilesIn(out.path()), ElementsAre("mine.db"));
}

TEST_F(EventsSqlite, AFailedExportLeavesNoFileBehind) {
  // Calls ExportSqlite directly because Export is tied to the fixture's log folder. The output
  // path is usable here, so the failure comes from the log side.
  const ToolRun missing_log = RunTool([&](std::ostream& o, std::ostream& e) {
    return ExportSqlite(log.path() / "absent", out.path() / "a.db", o, e);
  });
  EXPECT_EQ(missing_log.status, 1);
  EXPECT_THAT(missing_log.err, HasSubstr("absent"));
  EXPECT_TRUE(FilesIn(out.path()).empty());

  WriteFile(log.path() / "events.jsonl", Line("s", "Loading"));
  // The export does not create parent folders for its output; the check below would find the
  // folder "no" if it had.
  const ToolRun no_folder = Export(out.path() / "no" / "such" / "folder.db");
  EXPECT_EQ(no_folder.status, 1);
  EXPECT_THAT(no_folder.err, HasSubstr("cannot write " + (out.path() / "no" / "such" / "folder.db").string()));
  EXPECT_TRUE(FilesIn(out.path()).empty());
}

TEST(EventsFunnel, LaunchesMenuStartAndCompleteCountLaunchesPerLevel) {
  TempFolder folder;
  // An old LevelComplete does not say which level was won, so it is credited to the level its
  // launch had started. That level's number comes from the name Level_Start_2, and its unknown
  // story is printed as "?".
  WriteFile(folder.path() / "events.1.jsonl",
            // An older launch, logged before events had params: its levels have no known story.
            OldLine("s0", "Loading") + OldLine("s0", "Menu_Screen") + OldLine("s0", "Level_Start_2") +
                OldLine("s0", "LevelComplete"));
  // The launch s1 starts level 1 twice, before and after a failure, to check that a retry is not
  // counted as another launch.
  WriteFile(folder.path() / "events.jsonl",
            Line("s1", "Loading") + Line("s1", "Menu_Screen") + Line("s1", "Level_Start_1", Level(1, 1)) +
                Line("s1", "LevelFail", Level(1, 1)) + Line("s1", "Level_Start_1", Level(1, 1)) +
                Line("s1", "LevelComplete", Level(1, 1)) + Line("s1", "Level_Start_2", Level(1, 2)) +
                Line("s2", "Loading") + Line("s2", "Menu_Screen") + Line("s2", "Level_Start_1", Level(1, 1)) +
                Line("s3", "Loading") +  // a launch that never reached the menu
                Line("s4", "Loading") + Line("s4", "Menu_Screen") + Line("s4", "Level_Start_3", Level(2, 3)) +
                Line("s4", "LevelComplete", Level(2, 3)) +
                Line("s5", "LevelComplete", Level(1, 1)) +  // a win with no start in its launch counts nothing
                "{torn\n");
  const ToolRun run = RunTool([&](std::ostream& out, std::ostream& err) { return PrintFunnel(folder.path(), out, err); });
  EXPECT_EQ(run.status, 0);
  // Launches are the distinct sessions s0 to s5, which makes 6; s5 counts although it logged no
  // Loading. The menu was reached by s0, s1, s2 and s4. Both totals are for the whole log, so they
  // repeat on each row. Level 1 was started by s1 and s2 and completed by s1.
  EXPECT_EQ(run.out,
            "launches -> menu -> level start -> complete, in launches (sessions)\n"
            "story  level  launches  menu  start  complete\n"
            "1      1             6     4      2         1\n"
            "1      2             6     4      1         0\n"
            "2      3             6     4      1         1\n"
            "?      2             6     4      1         1\n");
  EXPECT_EQ(run.err, "skipped 1 malformed line(s)\n");
}

TEST(EventsFunnel, AnEmptyLogStillPrintsItsTable) {
  TempFolder folder;
  const ToolRun run = RunTool([&](std::ostream& out, std::ostream& err) { return PrintFunnel(folder.path(), out, err); });
  EXPECT_EQ(run.status, 0);
  // With no events there is still one row, of dashes and zeros, and the status is 0: having
  // nothing logged is not an error.
  EXPECT_THAT(run.out, testing::EndsWith("-      -             0     0      0         0\n"));
}

// The schema in docs/ and the exports' columns name the same params with the same kinds.
TEST(EventSchema, DescribesExactlyTheParamsTheExportsLayOut) {
  const Json schema = Json::parse(test_support::ReadFile(fs::path(STRIKELINE_SOURCE_DIR) / "docs" / "analytics-events.schema.json"));
  std::map<std::string, std::string> described;
  for (const auto& [name, def] : schema.at("$defs").items()) {
    // A definition without properties describes no params, so it adds nothing to compare.
    if (!def.contains("properties")) continue;
    for (const auto& [param, rule] : def["properties"].items()) {
      std::string kind = "string";  // an enum, a const or the placement list
      if (rule.contains("type")) {
        // A type may be a single name or a list such as number and null. Both are turned into a
        // list, from which the loop takes the entry that is not null, so a nullable param counts
        // as its plain kind.
        const Json types = rule["type"].is_array() ? rule["type"] : Json::array({rule["type"]});
        for (const Json& type : types)
          if (type != "null") kind = type;
      }
      // emplace keeps the first kind and returns it when the param is already there. A param used
      // by several events needs the same kind in each, because the exports give it one column.
      const auto [it, added] = described.emplace(param, kind);
      EXPECT_EQ(it->second, kind) << param << " has two kinds in the schema";
    }
  }
  std::map<std::string, std::string> exported;
  for (const ParamColumn& column : kParamColumns) {
    const char* kind = column.kind == ParamKind::Integer ? "integer"
                       : column.kind == ParamKind::Real  ? "number"
                       : column.kind == ParamKind::Bool  ? "boolean"
                                                         : "string";
    exported.emplace(std::string(column.name), kind);
  }
  // Comparing whole maps works in both directions: a param found on just one side fails, and so
  // does a different kind.
  EXPECT_EQ(described, exported);
}

TEST(EventsSubcommand, ExportsThroughTheGameAndRefusesTwoFormatsAtOnce) {
  TempFolder folder;
  WriteFile(folder.path() / "events.jsonl", Line("s", "Loading") + Line("s", "Menu_Screen"));
  const std::string profile = folder.path().string();
  const auto events = [&](std::vector<std::string> args) {
    // The program, the subcommand and the profile folder go in front of the options of each call.
    // The list is taken by value, so this changes a copy.
    args.insert(args.begin(), {STRIKELINE_BINARY, "events", "--profile", profile});
    return test_support::RunProgram(args);
  };
  const auto csv = events({"--csv"});
  EXPECT_EQ(csv.status, 0);
  // The line break at the start of the expected text ties the match to the beginning of a row.
  EXPECT_THAT(csv.output, HasSubstr("\n2026-12-23T14:05:01.123Z,s,Menu_Screen,"));
  const auto sqlite = events({"--sqlite", (folder.path() / "out.db").string()});
  EXPECT_EQ(sqlite.status, 0) << sqlite.output;
  EXPECT_TRUE(fs::exists(folder.path() / "out.db"));
  const auto funnel = events({"--funnel"});
  EXPECT_EQ(funnel.status, 0);
  EXPECT_THAT(funnel.output, HasSubstr("launches"));
  // Both formats print to the program's output, where the two would run together, so the pair has
  // to be refused with a message.
  const auto both = events({"--csv", "--funnel"});
  EXPECT_NE(both.status, 0);
  EXPECT_THAT(both.output, HasSubstr("excludes"));
}

}  // namespace
}  // namespace analytics
