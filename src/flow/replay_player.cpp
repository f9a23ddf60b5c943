/*
 * Plays a recording against a freshly launched game and gathers where the two part. Open settles
 * everything that would make the comparison meaningless and reports it through `*error`; once play
 * has begun, a divergence is noted in `differences_` and play goes on. The analytics listener
 * fills `logged_` while inputs and frames run, and each comparison empties it again. Finish plays
 * the remaining frames and the closing inputs before it looks at the profile and the last frame,
 * as both depend on them.
 */
#include "flow/replay_player.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <system_error>

#include "flow/frame_capture.h"
#include "platform/analytics/event_record.h"
#include "platform/automation/automation_driver.h"
#include "platform/paths.h"
#include "platform/prefs/pref_store.h"
#include "platform/replay/replay_digests.h"
#include "platform/replay/replay_profile.h"
#include "platform/version.h"

namespace flow {
namespace {

using replay::Json;

// Differences in a profile are listed key by key, up to this many.
constexpr std::size_t kKeysListed = 8;

// Compact, on one line. Invalid UTF-8 is replaced instead of throwing, so a damaged string can
// still be reported.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Names at most three events starting at `from`: of five events from index 1 it gives the second
// to the fourth and then ", ...". An index at the end gives "nothing", as when one side logged
// fewer events.
std::string Names(const Json& events, std::size_t from) {
  std::string out;
  for (std::size_t i = from; i < events.size() && i < from + 3; ++i) out += (out.empty() ? "" : ", ") + events[i]["name"].get<std::string>();
  if (events.size() > from + 3) out += ", ...";
  return out.empty() ? "nothing" : out;
}

// The starting profile of the replay, taken from `folder` when one is given (only read).
std::optional<prefs::ValueMap> StartingProfile(const replay::Header& header, const std::optional<std::filesystem::path>& folder,
                                               std::string* error) {
  // Without a folder, the profile stored in the replay itself is used.
  if (!folder) return replay::ProfileFromJson(header.startProfile, error);
  std::error_code ec;
  if (!std::filesystem::is_directory(*folder, ec)) {
    *error = "there is no profile folder " + folder->string();
    return std::nullopt;
  }
  std::string store_error;
  auto store = prefs::PrefStore::Open(*folder, prefs::Access::ReadOnly, [](const std::string&) {}, &store_error);
  if (!store) {
    *error = "cannot read the profile " + folder->string() + ": " + store_error;
    return std::nullopt;
  }
  // The folder's entries are put in the same JSON form as the recording's before hashing. A folder
  // can therefore only confirm the recorded starting profile, not replace it with another.
  const std::string digest = replay::ProfileDigest(replay::ProfileJson(store->Entries()));
  if (digest != header.profile) {
    *error = "the starting profile differs from the recording's: the profile in " + folder->string() + " is " + digest +
             ", the replay started from " + header.profile;
    return std::nullopt;
  }
  return store->Entries();
}

// The keys whose values differ, as "Cash: {"int":500} on playback, {"int":700} recorded".
std::string ProfileDifference(const Json& played, const Json& recorded) {
  std::vector<std::string> keys;
  // The first pass takes recorded keys that changed or vanished, the second those found only on
  // playback, so no key is listed twice. `contains` has to come first: indexing a const Json with
  // an absent key is undefined.
  for (const auto& [key, value] : recorded.items())
    if (!played.contains(key) || played[key] != value) keys.push_back(key);
  for (const auto& [key, value] : played.items())
    if (!recorded.contains(key)) keys.push_back(key);
  // The two passes would otherwise list added keys after all the changed ones.
  std::sort(keys.begin(), keys.end());
  std::string out = "the profile differs in " + std::to_string(keys.size()) + " key" + (keys.size() == 1 ? "" : "s") + ":";
  for (std::size_t i = 0; i < keys.size() && i < kKeysListed; ++i) {
    const std::string& key = keys[i];
    out += " " + key + " is " + (played.contains(key) ? Dump(played[key]) : "absent") + " on playback, " +
           (recorded.contains(key) ? Dump(recorded[key]) : "absent") + " recorded;";
  }
  // Each entry ends in a semicolon: past eight keys it leads into the dots, otherwise the last one
  // is dropped.
  if (keys.size() > kKeysListed) out += " ...";
  else out.pop_back();
  return out;
}

}  // namespace

std::unique_ptr<ReplayPlayer> ReplayPlayer::Open(const std::filesystem::path& file, LaunchOptions options,
                                                 std::string* error) {
  // The constructor is private, out of reach of std::make_unique. Owned from the start, the player
  // releases whatever it holds on each early return below.
  auto player = std::unique_ptr<ReplayPlayer>(new ReplayPlayer);
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  // A directory is ruled out separately, because on some platforms a stream opens on one without
  // failing.
  if (!in || std::filesystem::is_directory(file, ec)) {
    *error = "cannot read " + file.string();
    return nullptr;
  }
  auto read = replay::ReadReplay(in, error);
  if (!read) return nullptr;
  player->replay_ = std::move(*read);
  const replay::Header& header = player->replay_.header;

  if (header.game != platform::GameVersion()) {
    *error = "it was recorded by Strikeline " + header.game + "; this is Strikeline " + std::string(platform::GameVersion()) +
             ", which may play it otherwise";
    return nullptr;
  }
  // Resolved once and handed to the launch further down, so the game runs on the very folder whose
  // digest was checked.
  const std::filesystem::path content = platform::ContentFolder(options.content);
  const auto digest = replay::ContentDigest(content, error);
  if (!digest) return nullptr;
  if (*digest != header.content) {
    *error = "the content differs from the recording's: " + content.string() + " is " + *digest +
             ", the replay was recorded on " + header.content;
    return nullptr;
  }
  // Has to run before `options.profile` is pointed at the temporary folder, since it reads the
  // caller's choice there.
  const auto start = StartingProfile(header, options.profile, error);
  if (!start) return nullptr;

  player->profile_folder_ = platform::TemporaryFolder::Make("strikeline-replay", error);
  if (!player->profile_folder_) return nullptr;
  // From here on the game writes to the temporary folder, so a profile folder named by the caller
  // is left as it was.
  options.profile = player->profile_folder_->path();
  options.content = content;
  options.seed = header.seed;
  options.load_frames = header.loadFrames;
  options.player_present = header.playerPresent;
  options.link_opener = nullptr;  // a replayed tap on a link must not open it again
  options.record.reset();
  player->app_ = Application::Launch(std::move(options), error);
  if (!player->app_) return nullptr;
  Application& app = *player->app_;
  for (const auto& [key, value] : *start) {
    // An entry that is not an int32 must be a float; std::get would throw on another type.
    if (const auto* i = std::get_if<std::int32_t>(&value)) app.prefs().SetInt(key, *i);
    else app.prefs().SetFloat(key, std::get<float>(value));
  }
  // The loop sets keys but removes none, so a key that the launch added on its own is still there
  // and changes the digest.
  if (replay::ProfileDigest(replay::ProfileJson(app.prefs().Entries())) != header.profile) {
    *error = "the starting profile could not be set up: the launch wrote to it before the first frame";
    return nullptr;
  }

  // The player lives on the heap, so this pointer stays good when the unique_ptr is handed to the
  // caller. The listener is added after the launch, so events logged during it are not collected.
  ReplayPlayer* self = player.get();
  player->driver_ = std::make_unique<automation::AutomationDriver>(app.engine(), [&app](double dt) { app.Frame(dt); });
  app.ExposeTo(*player->driver_);
  app.analytics().AddListener([self](const analytics::EventRecord& record) {
    self->logged_.push_back(replay::EventJson(record.name, record.params));
  });
  return player;
}

// Defined here because the header only declares AutomationDriver, and unique_ptr needs the
// complete type to delete it.
ReplayPlayer::~ReplayPlayer() = default;

double ReplayPlayer::NextFrameSeconds() const { return AtEnd() ? 0.0 : replay_.frames[played_].dt; }

void ReplayPlayer::Give(const std::vector<replay::Input>& inputs, const std::string& when) {
  for (const replay::Input& input : inputs) {
    if (const auto* event = std::get_if<input::InputEvent>(&input)) {
      app_->input().Handle(*event);
      continue;
    }
    const Json& command = std::get<Json>(input);
    // Parsing without exceptions turns a malformed answer into a value that is not an object,
    // which is then reported with "?" as its error. A failed command is noted and the remaining
    // inputs are still given.
    const Json answer = Json::parse(driver_->Handle(Dump(command)), nullptr, false);
    if (!answer.is_object() || answer.value("ok", false) != true)
      differences_.push_back(when + ": the driver command " + Dump(command) + " failed on playback: " +
                             (answer.is_object() ? answer.value("error", std::string("?")) : std::string("?")));
  }
}

void ReplayPlayer::CompareEvents(const Json& recorded, const std::string& when) {
  // Counted before anything else, so the total keeps growing after the first divergence, when
  // events are no longer compared.
  events_ += logged_.size();
  if (!events_diverged_ && logged_ != recorded) {
    events_diverged_ = true;  // what follows a first difference differs because of it
    std::size_t i = 0;
    while (i < logged_.size() && i < recorded.size() && logged_[i] == recorded[i]) ++i;
    // With A, B, C recorded and A, C played, the first difference is at index 1 and the message
    // sets "B, C" against "C". Params are shown only when both sides have an event there with the
    // same name, since only then do they explain the difference.
    const bool same_names = i < logged_.size() && i < recorded.size() && logged_[i]["name"] == recorded[i]["name"];
    differences_.insert(differences_.begin(),
                        when + ": the recording logged " + Names(recorded, i) + ", the playback " + Names(logged_, i) +
                            (same_names ? " with other params: " + Dump(logged_[i]["params"]) + " where the recording has " +
                                              Dump(recorded[i]["params"])
                                        : ""));
  }
  // Reset to an empty array and not to a default Json, which is null and would differ from a
  // recorded `[]`.
  logged_ = Json::array();
}

void ReplayPlayer::PlayFrame() {
  if (AtEnd()) return;
  const replay::Frame& frame = replay_.frames[played_];
  const std::string when = "frame " + std::to_string(frame.number);
  // Inputs come before the frame, so events they log themselves are compared together with those
  // of the frame.
  Give(frame.inputs, when);
  app_->Frame(frame.dt);
  ++played_;
  CompareEvents(frame.events, when);
}

ReplayVerdict ReplayPlayer::Finish() {
  // A second pass would give the closing inputs to the game again and add the same differences
  // twice.
  if (finished_) return verdict_;
  while (!AtEnd()) PlayFrame();
  finished_ = true;
  const replay::End& end = replay_.end;
  Give(end.inputs, "after the last frame");
  CompareEvents(end.events, "after the last frame");
  ReplayVerdict& verdict = verdict_;
  // Read after the closing inputs, which may still change the profile.
  const Json profile = replay::ProfileJson(app_->prefs().Entries());
  if (profile.dump() != end.profile.dump()) differences_.push_back(ProfileDifference(profile, end.profile));
  std::string error;
  verdict.frameHash = DrawnFrameDigest(*app_, &error);
  // An empty digest means drawing failed; it is tested first so that it is not reported as a
  // different picture.
  if (verdict.frameHash.empty()) differences_.push_back("the last frame could not be drawn: " + error);
  else if (verdict.frameHash != end.frameHash)
    differences_.push_back("the last frame differs: " + verdict.frameHash + " on playback, " + end.frameHash + " recorded");
  verdict.frames = played_;
  verdict.events = events_;
  verdict.profileKeys = profile.size();
  verdict.differences = differences_;
  return verdict;
}

void TellVerdict(const std::filesystem::path& file, const ReplayVerdict& verdict, std::ostream& out, std::ostream& err) {
  // The counts come from the playback, but with no difference found they hold for the recording as
  // well.
  if (verdict.same()) {
    out << "replay " << file.string() << ": the recorded run: " << verdict.frames << " frames, the same " << verdict.events
        << " events, the same profile (" << verdict.profileKeys << " keys), the same last frame (" << verdict.frameHash
        << ")\n";
    return;
  }
  err << "strikeline: replay " << file.string() << ": not the recorded run after " << verdict.frames << " frames:\n";
  for (const std::string& difference : verdict.differences) err << "  " << difference << '\n';
}

}  // namespace flow
