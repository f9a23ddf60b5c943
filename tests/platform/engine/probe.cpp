/*
 * Writes each probe event to one process-wide journal and lets tests act inside it. Lifecycle
 * stages, Tick and the resumes of two waiting sequences go through Run, which writes the line
 * before it looks up a hook by object name and stage, so the line stands even when the hook
 * throws. The journal outlives any single engine, so its lines and hooks last until Clear.
 */
#include "platform/engine/probe.h"

#include <stdexcept>

namespace enginetest {

Journal& Journal::Get() {
  static Journal journal;
  return journal;
}

std::vector<std::string> Journal::With(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& line : lines)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

int Journal::Count(const std::string& line) const {
  int n = 0;
  for (const auto& l : lines) n += l == line;
  return n;
}

// The name goes last, so With("Frame") finds a stage for all objects, while Count takes a full
// line such as "Create A".
void Probe::Write(const std::string& what) const { Journal::Get().lines.push_back(what + " " + object().name()); }

void Probe::Run(Stage stage, const char* word) {
  Write(word);
  auto& hooks = Journal::Get().hooks;
  auto it = hooks.find({object().name(), stage});
  if (it == hooks.end()) return;
  Hook hook = it->second;  // the hook may replace itself
  hook(*this);
}

void Probe::Tick() {
  ++count;
  Run(Stage::Tick, "Tick");
}

engine::Sequence Probe::WaitSeconds(float seconds) {
  Write("Start");
  // Qualified, since a bare WaitSeconds would name this member.
  co_await engine::WaitSeconds(seconds);
  Run(Stage::Resume, "Resume");
}

engine::Sequence Probe::WaitFrames(int frames) {
  Write("Start");
  for (int i = 0; i < frames; ++i) {
    co_await engine::NextFrame();
    Run(Stage::Resume, "Resume");
  }
}

engine::Sequence Probe::WaitThenDeactivateSelf() {
  co_await engine::NextFrame();
  Write("Deactivating");
  object().SetActive(false);
  Write("AfterDeactivate");  // still runs: the sequence ends at its next wait
  co_await engine::NextFrame();
  Write("NeverHere");
}

engine::Sequence Probe::Throwing() {
  co_await engine::NextFrame();
  throw std::runtime_error("boom");
}

engine::Sequence Probe::Twice() {
  Write("Twice1");
  co_await engine::NextFrame();
  Write("Twice2");
}

namespace {
const auto kProbe = engine::Register<Probe>("Probe");
const auto kOtherProbe = engine::Register<OtherProbe>("OtherProbe");
}  // namespace

}  // namespace enginetest
