// The command line: parsing only; every mode's work is in src/.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "flow/bot_run.h"
#include "flow/content_checker.h"
#include "flow/run_modes.h"
#include "platform/analytics/events_tool.h"
#include "platform/paths.h"
#include "platform/version.h"
#include "platform/prefs/prefs_tool.h"

// Binds the command line to local variables, parses it once, then picks one mode through a chain
// of early returns whose value becomes the exit code. Parsing fills the variables, the tools are
// tried first, and only after them are the game's strings copied into the launch options that the
// chosen mode takes over. Option pointers are kept where rules between options need them, so bad
// combinations are refused before any mode starts. With no mode asked for, control falls through
// to the window.
int main(int argc, char** argv) {
  CLI::App app{"Strikeline: a single-player first-person shooter.\n"
               "Modes: the game in a window, --automation (headless, driven by JSON lines on standard input),\n"
               "--screenshot (headless, saves the last frame of a driver script as a PNG),\n"
               "and the tools listed under Subcommands."};
  // The minimum of zero keeps a bare launch legal; the maximum of one means a single tool per run.
  app.require_subcommand(0, 1);

  // --- the game and its headless driver
  flow::LaunchOptions launch;
  bool automation = false;
  std::string profile, content;
  auto* automation_flag = app.add_flag("--automation", automation, "Run headless: one JSON command a line in, one JSON answer a line out");
  app.add_option("--profile", profile, "The profile folder (created when missing)");
  app.add_option("--content", content, "The content folder (default: the shipped content)")->check(CLI::ExistingDirectory);
  // The default shown in the help is read from the launch options here, at registration, so their
  // initial value must already be in place.
  app.add_option("--seed", launch.seed, "Seed of the engine's random")->capture_default_str();
  std::string screenshot, script;
  auto* screenshot_opt = app.add_option("--screenshot", screenshot, "Run headless and save the last frame as a PNG")
                             ->type_name("FILE");
  // A script without --screenshot is a parse error, while --screenshot without a script is
  // accepted.
  app.add_option("--script", script, "Driver commands for --screenshot, one JSON object a line")
      ->type_name("FILE")
      ->check(CLI::ExistingFile)
      ->needs(screenshot_opt);
  std::string audio_out;
  app.add_option("--audio-out", audio_out, "Write what a player would hear to this WAV file")->type_name("FILE");
  // Zero stands for "not given": the check below refuses zero and negatives, so a positive count
  // later proves the option was used.
  int bot_levels = 0;
  auto* bot_opt = app.add_option("--bot", bot_levels, "Let the bot play this many levels of the game headless and print how it fared")
                      ->check(CLI::PositiveNumber);
  flow::BotView bot_view;
  // The text is converted during parsing, so a malformed size ends the run as an ordinary usage
  // error carrying the parser's own message. Without --view, bot_view keeps its default state.
  app.add_option_function<std::string>(
         "--view",
         [&bot_view](const std::string& text) {
           std::string error;
           const auto view = flow::ParseBotView(text, &error);
           if (!view) throw CLI::ValidationError("--view", error);
           bot_view = *view;
         },
         "With --bot: also draw the 3D view into memory every frame at this size, and report frames per second with it")
      ->type_name("WxH")
      ->needs(bot_opt);
  app.add_option("--load-frames", launch.load_frames, "Frames an asynchronous scene load takes")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();

  // --- replays
  std::string record, replay;
  bool watch = false;
  auto* record_opt = app.add_option("--record", record, "Write a replay of this run (the window, --bot or --automation) to FILE")
                         ->type_name("FILE");
  auto* replay_opt = app.add_option("--replay", replay, "Play a replay again headless and tell whether it is the recorded run")
                         ->type_name("FILE")
                         ->check(CLI::ExistingFile);
  app.add_flag("--watch", watch, "With --replay: play it in a window to watch (Space, 1, 2, 4, right arrow)")->needs(replay_opt);
  // Exclusion works in both directions, so the order on the command line does not matter.
  replay_opt->excludes(record_opt)->excludes(screenshot_opt)->excludes(automation_flag)->excludes(bot_opt);
  app.set_version_flag("--version", std::string(platform::GameVersion()));

  // --- subcommands (the tools): each adds its CLI::App* here, one block each
  std::optional<std::string> prefs_profile;
  std::vector<std::string> prefs_args;
  auto* prefs_cmd = app.add_subcommand("prefs", "List, read, write, check, export or import the profile (for QA)");
  // This is separate from the game's --profile: the tool is handed only the value bound here,
  // after the subcommand's name.
  prefs_cmd->add_option("--profile", prefs_profile, "Profile folder (default: the player's)")->type_name("DIR");
  // The words arrive in order and unparsed: "prefs set volume int 5" gives the four strings set,
  // volume, int and 5.
  prefs_cmd->add_option("args", prefs_args, "get KEY | set KEY int|float VALUE | check | export FILE | import FILE")
      ->allow_extra_args();

  std::optional<std::string> events_profile;
  bool events_csv = false, events_funnel = false;
  std::string events_sqlite;
  auto* events_cmd = app.add_subcommand("events", "Count, export or chart the analytics events of the local event log");
  events_cmd->add_option("--profile", events_profile, "Profile folder (default: the player's)")->type_name("DIR");
  auto* csv_flag = events_cmd->add_flag("--csv", events_csv, "Print every event as CSV");
  auto* sqlite_opt = events_cmd->add_option("--sqlite", events_sqlite, "Write every event to a new SQLite database")
                         ->type_name("FILE");
  auto* funnel_flag = events_cmd->add_flag("--funnel", events_funnel, "Print launches, menu, level start and complete per level");
  // Together with the next line this covers all three pairs, so at most one output form gets
  // through.
  csv_flag->excludes(sqlite_opt)->excludes(funnel_flag);
  sqlite_opt->excludes(funnel_flag);

  std::optional<std::string> check_content;
  auto* check_cmd = app.add_subcommand("check-content", "Check the game's content: scenes, catalogues, pictures, clips");
  check_cmd->add_option("--content", check_content, "Content folder (default: the shipped content)")->type_name("DIR");

  // The macro returns from main on --help, --version and parse errors, so the bound variables are
  // to be read only below it.
  CLI11_PARSE(app, argc, argv);

  // A subcommand runs instead of the game: `if (*tool) return RunTool(...);`, one line each.
  if (*prefs_cmd) return prefs::RunPrefsTool(platform::ProfileFolder(prefs_profile), prefs_args, std::cout, std::cerr);
  if (*check_cmd) return flow::RunContentCheck(platform::ContentFolder(check_content), std::cout, std::cerr);
  if (*events_cmd) {
    const auto folder = platform::ProfileFolder(events_profile);
    if (events_csv) return analytics::ExportCsv(folder, std::cout, std::cerr);
    if (!events_sqlite.empty()) return analytics::ExportSqlite(folder, events_sqlite, std::cout, std::cerr);
    if (events_funnel) return analytics::PrintFunnel(folder, std::cout, std::cerr);
    // With no output form chosen, the tool counts.
    return analytics::CountEvents(folder, std::cout, std::cerr);
  }

  // An empty string means the option was absent, and skipping it leaves the launch options' own
  // default untouched.
  if (!profile.empty()) launch.profile = profile;
  if (!content.empty()) launch.content = content;
  if (!audio_out.empty()) launch.audio_out = audio_out;
  if (!replay.empty()) {
    // Moving launch is sound because only one branch runs and it returns at once; any new mode
    // must likewise return after the move.
    return watch ? flow::WatchReplay(std::move(launch), replay, std::cout, std::cerr)
                 : flow::RunReplay(std::move(launch), replay, std::cout, std::cerr);
  }
  if (!record.empty()) launch.record = record;
  // These modes do not exclude one another, so the order decides: "--bot 3 --automation" runs the
  // bot.
  if (bot_levels > 0) return flow::RunBot(std::move(launch), bot_levels, std::cout, std::cerr, bot_view);
  if (automation) return flow::RunAutomation(std::move(launch), std::cin, std::cout, std::cerr);
  if (!screenshot.empty()) {
    // Stays unset without --script, which tells an absent script apart from a path.
    std::optional<std::filesystem::path> script_file;
    if (!script.empty()) script_file = script;
    return flow::RunScreenshot(std::move(launch), screenshot, script_file, std::cout, std::cerr);
  }
  return flow::RunWindow(std::move(launch), std::cerr);
}
