/*
 * Turns the kit's start notices and its list of playing music into JSON for the automation driver.
 * Each start joins a bounded list that TakeStarted hands out and empties. Music starts are also
 * noted by id, because the kit's tracks carry no start frame; MusicVoices joins the two by that id
 * and clears nothing, so it can be asked repeatedly.
 */
#include "platform/sound/sound_report.h"

#include <set>

#include "platform/automation/automation_driver.h"

namespace sound {

using Json = nlohmann::json;

const char* BusName(SoundClass bus) {
  switch (bus) {
    case SoundClass::Music: return "music";
    case SoundClass::Sound: return "effects";
    case SoundClass::UI: return "interface";
  }
  return "effects";
}

SoundReport::SoundReport(SoundKit& kit, std::function<std::uint64_t()> frame) : kit_(kit), frame_(std::move(frame)) {
  // The kit keeps this callback, which holds `this`, so the report must stay alive at the same
  // address while sounds can start.
  kit_.AddStartListener([this](const StartedSound& sound) { Started(sound); });
}

void SoundReport::Started(const StartedSound& sound) {
  const std::uint64_t frame = frame_();
  if (sound.bus == SoundClass::Music) {
    // Forget the voices that have ended, so a long run does not keep them all.
    std::set<int> playing;
    for (const MusicTrack& track : kit_.PlayingMusic()) playing.insert(track.id);
    std::erase_if(music_started_, [&](const auto& entry) { return !playing.contains(entry.first); });
    // The kit announces a start before it adds the voice, so PlayingMusic does not list this id
    // yet. Entering it before the purge above would erase it at once.
    music_started_[sound.id] = frame;
  }
  // With 1000 entries held, the next start pushes out the oldest and adds one to the count, so the
  // list never grows past the limit.
  if (started_.size() == kMostKept) {
    started_.erase(started_.begin());
    ++dropped_;
  }
  started_.push_back({{"frame", frame}, {"id", sound.id}, {"clip", sound.clip},
                      {"source", sound.source.empty() ? Json() : Json(sound.source)}, {"volume", sound.volume},
                      {"pan", sound.pan}, {"bus", BusName(sound.bus)}});
}

Json SoundReport::TakeStarted(std::size_t* dropped) {
  Json list = Json::array();
  for (Json& entry : started_) list.push_back(std::move(entry));
  started_.clear();
  *dropped = dropped_;
  // Cleared along with the list, so each count covers the same stretch as the entries returned
  // with it.
  dropped_ = 0;
  return list;
}

Json SoundReport::MusicVoices() {
  Json voices = Json::array();
  for (const MusicTrack& track : kit_.PlayingMusic()) {
    const auto started = music_started_.find(track.id);
    // A track that began before this report was listening has no noted frame and answers null.
    voices.push_back({{"id", track.id},
                      {"clip", track.clip},
                      {"startFrame", started == music_started_.end() ? Json() : Json(started->second)},
                      {"fadingIn", track.fadingIn},
                      {"fadingOut", track.fadingOut},
                      {"volume", track.volume},
                      {"loop", track.loop},
                      {"persist", track.persist}});
  }
  return voices;
}

void SoundReport::ExposeTo(automation::AutomationDriver& driver) {
  // Entries answer in the order added: "soundsDropped" tells of the "sounds" just taken.
  driver.AddState("sounds", [this] { return TakeStarted(&taken_dropped_); });
  driver.AddState("soundsDropped", [this] { return Json(taken_dropped_); });
  driver.AddState("musicVoices", [this] { return MusicVoices(); });
}

}  // namespace sound
