// The game clock and its scale, timed sequences and repeating timers.
#include <gmock/gmock.h>

#include "platform/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Contains;

using Clock = EngineTest;

// The per-frame stage reads the clock before the frame's own time is added, so in frame 1 it sees
// 0.0 although deltaTime is already 0.1. Only after the stage does the clock grow by duration
// times scale.
TEST_F(Clock, TheGameClockAdvancesByDurationTimesScaleAfterTheFrame) {
  std::vector<double> seen_time;
  std::vector<float> seen_delta;
  journal().On("A", Stage::Frame, [&](Probe& a) {
    seen_time.push_back(a.engine().time());
    seen_delta.push_back(a.engine().deltaTime());
  });
  Load(Node("A"));  // frame 1: 0.1 at scale 1
  e.SetTimeScale(0);
  Steps(2, 0.25);  // per-frame stages keep running, the clock stands
  e.SetTimeScale(0.5f);
  // At scale 0.5 this frame adds 0.2 * 0.5 = 0.1, which takes the clock from 0.1 to 0.2. The stage
  // inside it still reads 0.1, the last entry of seen_time.
  e.Step(0.2);
  EXPECT_THAT(seen_time, ElementsAre(0.0, testing::DoubleEq(0.1), testing::DoubleEq(0.1), testing::DoubleEq(0.1)));
  EXPECT_THAT(seen_delta, ElementsAre(testing::FloatEq(0.1f), 0.0f, 0.0f, testing::FloatEq(0.1f)));
  EXPECT_DOUBLE_EQ(e.time(), 0.2);
  // Real time ignores the scale: 0.1 + 2 * 0.25 + 0.2 = 0.8, against 0.2 on the game clock.
  EXPECT_DOUBLE_EQ(e.realTime(), 0.1 + 0.5 + 0.2);
  EXPECT_FLOAT_EQ(e.unscaledDeltaTime(), 0.2f);
  EXPECT_EQ(e.frame(), 4u);
  e.Step(-1);  // a negative duration counts as none
  EXPECT_DOUBLE_EQ(e.time(), 0.2);
}

using Sequences = EngineTest;

// Frame numbers in which a wait started in frame 1 (during the per-frame stage) resumes.
struct WaitCase {
  const char* what;
  // A float where the frame durations are doubles, so a wait such as 10.1f is due slightly later
  // than the sum of the frames suggests.
  float seconds;
  double frame_seconds;
  // Frames count from 1, and frame n reads the clock at (n - 1) * frame_seconds because a frame's
  // time is added at its end. A wait of 0.25 in steps of 0.1 is still short at 0.2 in frame 3 and
  // over at 0.3 in frame 4.
  int resume_frame;
};

class WaitOnTheGameClock : public EngineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitOnTheGameClock, ResumesInTheFrameTheWaitIsOver) {
  const WaitCase c = GetParam();
  journal().On("A", Stage::FirstFrame, [&](Probe& a) { a.StartSequence(a.WaitSeconds(c.seconds)); });
  // 0 stands for not resumed yet, which no frame number can be. The limit of 400 frames lies well
  // past the largest expected 102, so a wait that never ends fails the check below instead of
  // looping forever.
  int resumed_in = 0;
  journal().On("A", Stage::Resume, [&](Probe& a) { resumed_in = static_cast<int>(a.engine().frame()); });
  e.AddSceneText("Test", SceneOf(Node("A")));
  // Load would run frame 1 with a duration of 0.1. Loading by hand lets frame 1 last frame_seconds
  // as well; otherwise the case One would read 0.6 in frame 3 and resume a frame late.
  e.LoadScene("Test");
  for (int i = 0; i < 400 && !resumed_in; ++i) e.Step(c.frame_seconds);
  EXPECT_EQ(resumed_in, c.resume_frame);
}

// In Tenths and FloatTenths the clock is a hair below the due time in the expected frame, so the
// engine has to absorb that rounding gap. A strict comparison would resume them one frame later,
// in 12 and 103.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitOnTheGameClock,
    ::testing::Values(WaitCase{"Zero", 0, 0.1, 2},     // the next frame
                      WaitCase{"One", 1, 0.5, 3},      // clock 0 in frame 1, 1.0 in frame 3
                      WaitCase{"Tenths", 1, 0.1, 11},  // ten 0.1s sum to 0.9999999999999999
                      WaitCase{"FloatTenths", 10.1f, 0.1, 102},  // 10.1f is 10.1000004
                      WaitCase{"Between", 0.25f, 0.1, 4}),
    [](const auto& info) { return std::string(info.param.what); });

// StartSequence runs the body up to its first wait before it returns, hence "Start A" ahead of
// "Started A". In the next frame the sequence resumes only when every object has had its per-frame
// stage, so "Resume A" follows "Frame B".
TEST_F(Sequences, RunSynchronouslyToTheFirstWaitAndResumeAfterThePerFrameStage) {
  journal().On("A", Stage::FirstFrame, [&](Probe& a) {
    a.StartSequence(a.WaitFrames(2));
    a.Write("Started");
  });
  Load(Node("A") + "," + Node("B"));
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "Create B", "Enable B", "FirstFrame A", "Start A",
                                   "Started A", "FirstFrame B", "Frame A", "Frame B"));
  lines().clear();
  e.Step(kFrame);
  EXPECT_THAT(lines(), ElementsAre("Frame A", "Frame B", "Resume A"));
}

// The wait starts at clock 0.1, after the loading frame, and is due at 0.4. Five frames at scale 0
// leave the clock at 0.1; the next three read 0.1, 0.2 and 0.3, and the fourth reads 0.4 and
// resumes it.
TEST_F(Sequences, AWaitIsStretchedWhileTheScaleIsZeroButAFrameWaitIsNot) {
  Load(Node("A") + "," + Node("B"));
  P("A").StartSequence(P("A").WaitSeconds(0.3f));
  P("B").StartSequence(P("B").WaitFrames(1));
  e.SetTimeScale(0);
  Steps(5);
  EXPECT_EQ(journal().Count("Resume A"), 0);
  EXPECT_EQ(journal().Count("Resume B"), 1);
  e.SetTimeScale(1);
  Steps(3);
  EXPECT_EQ(journal().Count("Resume A"), 0);  // the clock read 0.3 in the last of these
  e.Step(kFrame);
  EXPECT_EQ(journal().Count("Resume A"), 1);
}

// The application's hold (a full-screen ad over the game): like a scale of 0 for everything on
// the game clock, frames and frame waits go on, and the scale the game set is left alone. A hold
// that begins during a frame keeps that frame's time from reaching the clock.
TEST_F(Sequences, AHeldClockStandsStillWhateverTheScaleAndLeavesTheScaleAlone) {
  Load(Node("A") + "," + Node("B"));
  std::vector<float> deltas;
  journal().On("A", Stage::Frame, [&](Probe& a) { deltas.push_back(a.engine().deltaTime()); });
  P("A").StartSequence(P("A").WaitSeconds(0.3f));
  P("B").StartSequence(P("B").WaitFrames(1));
  ASSERT_TRUE(P("A").InvokeRepeating("Tick", 0.1, 0.1));
  bool held = true;
  // The engine asks this callback for the state, so changing held later takes effect without
  // another call to SetClockHold.
  e.SetClockHold([&] { return held; });
  const double clock = e.time();
  deltas.clear();
  Steps(10);
  // Exact equality is meant: a held frame adds nothing at all, so no rounding can creep in.
  EXPECT_EQ(e.time(), clock);
  EXPECT_EQ(e.timeScale(), 1);
  EXPECT_TRUE(e.ClockHeld());
  EXPECT_THAT(deltas, testing::Each(0.0f));
  EXPECT_EQ(journal().Count("Resume A"), 0);
  EXPECT_EQ(journal().Count("Tick A"), 0);
  EXPECT_EQ(journal().Count("Resume B"), 1) << "frame waits go on";
  EXPECT_GT(e.realTime(), 0.9);

  held = false;
  Steps(3);
  EXPECT_EQ(journal().Count("Resume A"), 0);
  e.Step(kFrame);
  EXPECT_EQ(journal().Count("Resume A"), 1);
  // The timer was set at clock 0.1 and is due at 0.2, 0.3 and 0.4. The four frames after the hold
  // read 0.1 to 0.4, which gives three ticks.
  EXPECT_GE(journal().Count("Tick A"), 3);

  // Held from the middle of a frame: that frame's time does not reach the clock.
  journal().On("B", Stage::Frame, [&](Probe&) { held = true; });
  // The frame starts with held false, and B's per-frame handler turns it on. The clock stays put
  // only because the hold is asked again when the frame's time is about to be added.
  const double before = e.time();
  e.Step(kFrame);
  EXPECT_EQ(e.time(), before);
}

// A start by name looks the method up and converts its argument at run time. An unknown name or an
// argument that cannot be converted returns false and writes a log line, and no sequence begins.
TEST_F(Sequences, StartedByNameWithAnArgument) {
  Load(Node("A"));
  Probe& a = P("A");
  EXPECT_TRUE(a.StartSequence("WaitFrames", 1));
  EXPECT_TRUE(a.StartSequence("WaitSeconds", 1));  // an int for a float
  EXPECT_TRUE(a.StartSequence("Twice"));
  // Only the two wait sequences write "Start"; Twice writes its own lines instead.
  EXPECT_EQ(journal().Count("Start A"), 2);
  EXPECT_FALSE(a.StartSequence("NoSuchMethod"));
  EXPECT_FALSE(a.StartSequence("WaitFrames", std::string("three")));
  EXPECT_THAT(e.LogLines(), ElementsAre("No method NoSuchMethod on Probe", "Probe.WaitFrames takes an int, not a string"));
  Steps(1);
  // This is the frame wait. The wait of 1 second began at clock 0.1, so it is not due before 1.1.
  EXPECT_EQ(journal().Count("Resume A"), 1);
  EXPECT_EQ(journal().Count("Twice2 A"), 1);
}

// Every way a sequence's object can stop running; the sequence must never resume afterwards.
struct EndCase {
  const char* what;
  // Does the one thing that should end the sequences. It runs between frames, after both sequences
  // have started.
  std::function<void(EngineTest&, engine::Engine&)> act;
};

class SequenceEnds : public EngineTest, public ::testing::WithParamInterface<EndCase> {};

// WaitFrames writes "Resume A" in each frame it waits, so the first step gives one. The other
// sequence is due at 0.6. Left running, both would write more within the 12 steps, whose clock
// reads 0.2 to 1.3, so a count still at 1 shows that both have ended.
TEST_P(SequenceEnds, AndNeverResumes) {
  // Needed by the SceneReplaced case, which loads this scene by name.
  e.AddSceneText("Other", SceneOf(Node("Else")));
  Load(Node("Parent", R"("children": [)" + Node("A") + "]"));
  P("A").StartSequence(P("A").WaitFrames(10));
  P("A").StartSequence(P("A").WaitSeconds(0.5f));
  e.Step(kFrame);
  ASSERT_EQ(journal().Count("Resume A"), 1);
  GetParam().act(*this, e);
  Steps(12);
  EXPECT_EQ(journal().Count("Resume A"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SequenceEnds,
    ::testing::Values(
        EndCase{"Deactivated", [](EngineTest&, engine::Engine& e) { e.Find("A")->SetActive(false); }},
        EndCase{"DeactivatedAndBackAgain",
                [](EngineTest&, engine::Engine& e) {
                  engine::GameObject* a = e.Find("A");
                  a->SetActive(false);
                  // The object is active again when the frames run, so the count stays at 1 only
                  // if deactivation ended the sequences for good rather than pausing them.
                  a->SetActive(true);
                }},
        EndCase{"ParentDeactivated", [](EngineTest&, engine::Engine& e) { e.Find("Parent")->SetActive(false); }},
        EndCase{"Destroyed", [](EngineTest&, engine::Engine& e) { e.Destroy(*e.Find("A")); }},
        EndCase{"ParentDestroyed", [](EngineTest&, engine::Engine& e) { e.Destroy(*e.Find("Parent")); }},
        EndCase{"SceneReplaced", [](EngineTest&, engine::Engine& e) { e.LoadScene("Other"); }},
        EndCase{"Stopped", [](EngineTest&, engine::Engine& e) { e.Find("A")->Get<Probe>()->StopAllSequences(); }}),
    [](const auto& info) { return std::string(info.param.what); });

// Deactivation does not cut the running body short: it goes on to its next wait, which is why
// "AfterDeactivate" is written once, and is then never resumed.
TEST_F(Sequences, ASequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
  Load(Node("A"));
  P("A").StartSequence(P("A").WaitThenDeactivateSelf());
  Steps(4);
  EXPECT_EQ(journal().Count("Deactivating A"), 1);
  EXPECT_EQ(journal().Count("AfterDeactivate A"), 1);
  EXPECT_EQ(journal().Count("NeverHere A"), 0);
}

TEST_F(Sequences, ASequenceThatDestroysItsOwnObjectDoesNotResumeIntoIt) {
  bool once = false;
  journal().On("A", Stage::Resume, [&](Probe& a) {
    // std::exchange returns the old value, so Destroy is called on the first resume only. A wrong
    // second resume would then show up as a count of 2 and not as a second Destroy.
    if (!std::exchange(once, true)) a.engine().Destroy(a.object());
  });
  Load(Node("A"));
  P("A").StartSequence(P("A").WaitFrames(5));
  Steps(6);
  EXPECT_EQ(journal().Count("Resume A"), 1);
  EXPECT_EQ(journal().Count("Destroy A"), 1);
}

// Both behaviours sit on one object and write the same "Resume A", so only the count tells them
// apart: 3 if just the first was stopped, 6 if neither was, 0 if the stop reached the whole
// object.
TEST_F(Sequences, StoppingOneBehavioursSequencesLeavesItsNeighboursAlone) {
  Load(R"({"name": "A", "behaviours": [{"type": "Probe"}, {"type": "OtherProbe"}]})");
  engine::GameObject& a = Obj("A");
  auto& first = static_cast<Probe&>(*a.behaviours()[0]);
  auto* second = a.Get<OtherProbe>();
  first.StartSequence(first.WaitFrames(3));
  second->StartSequence(second->WaitFrames(3));
  first.StopAllSequences();
  Steps(3);
  EXPECT_EQ(journal().Count("Resume A"), 3);  // the second's three
}

// The exception ends its own sequence and does not leave the frame loop. The sequence started
// after it still gets both of its resumes.
TEST_F(Sequences, AnErrorInASequenceIsLoggedAndOthersGoOn) {
  Load(Node("A"));
  P("A").StartSequence(P("A").Throwing());
  P("A").StartSequence(P("A").WaitFrames(2));
  Steps(3);
  EXPECT_THAT(e.LogLines(), ElementsAre("A sequence of Probe ended with an error: boom"));
  EXPECT_EQ(journal().Count("Resume A"), 2);
}

// The body does not run even up to its first wait, so "Start A" is missing. The refusal is
// reported in the log with the object's path.
TEST_F(Sequences, ASequenceOnAnInactiveObjectIsNotStarted) {
  Load(Node("A", R"("active": false)"));
  engine::GameObject& a = *e.Roots()[0];
  a.Get<Probe>()->StartSequence(a.Get<Probe>()->WaitFrames(1));
  EXPECT_EQ(journal().Count("Start A"), 0);
  EXPECT_THAT(e.LogLines(), ElementsAre("A sequence of Probe on inactive /A was not started"));
}

// The inner sequence runs to its first wait within the outer one's resume, so "Twice1" appears in
// the same frame. Its own wait begins there, and "Twice2" comes one frame later.
TEST_F(Sequences, ASequenceStartedInsideAnotherRunsAtOnce) {
  journal().On("A", Stage::Resume, [&](Probe& a) { a.StartSequence(a.Twice()); });
  Load(Node("A"));
  P("A").StartSequence(P("A").WaitFrames(1));
  e.Step(kFrame);
  EXPECT_THAT(journal().With("Twice"), ElementsAre("Twice1 A"));
  e.Step(kFrame);
  EXPECT_THAT(journal().With("Twice"), ElementsAre("Twice1 A", "Twice2 A"));
}

using Timers = EngineTest;

TEST_F(Timers, ADelayOfZeroRunsInTheNextFrameAfterEveryFirstFrameStage) {
  // B's copy is made during frame 1; its creation starts the timer; frame 2 starts the copy,
  // then runs the timer.
  journal().On("A", Stage::Frame, [&](Probe& a) {
    // The frame check keeps this to a single copy. The copy is named T like its source, so the
    // handler on T's creation below serves it too.
    if (a.engine().frame() == 1) a.engine().Instantiate(*a.engine().Roots()[1], nullptr).SetActive(true);
  });
  journal().On("T", Stage::Create, [&](Probe& t) { t.InvokeRepeating("Tick", 0, 1); });
  Load(Node("A") + "," + Node("T", R"("active": false)"));
  // The timer was started during frame 1 with no delay, yet it does not run in that frame.
  EXPECT_THAT(journal().With("Tick"), IsEmpty());
  lines().clear();
  e.Step(kFrame);
  EXPECT_THAT(lines(), ElementsAre("FirstFrame T", "Frame A", "Frame T", "Tick T"));
}

TEST_F(Timers, RepeatOnTheGameClockAndBeforeDueSequences) {
  Load(Node("A"));
  std::vector<std::uint64_t> tick_frames;
  journal().On("A", Stage::Tick, [&](Probe& a) { tick_frames.push_back(a.engine().frame()); });
  Probe& a = P("A");
  // clock is 0.1 before frame 2; due at 0.3, 0.5, 0.7, ...
  ASSERT_TRUE(a.InvokeRepeating("Tick", 0.2, 0.2));
  // Due at 0.1 + 0.2 = 0.3, the same as the timer's first tick, so both fall in frame 4 and their
  // order can be compared.
  a.StartSequence(a.WaitSeconds(0.2f));
  Steps(3);  // frames 2-4, clock 0.1, 0.2, 0.3
  EXPECT_THAT(tick_frames, ElementsAre(4u));
  e.SetTimeScale(0);
  Steps(5);
  EXPECT_THAT(tick_frames, ElementsAre(4u));
  e.SetTimeScale(1);
  // The clock stood at 0.4 during frames 5 to 9. Frames 10 to 13 read 0.4, 0.5, 0.6 and 0.7, so
  // the ticks due at 0.5 and 0.7 land in 11 and 13.
  Steps(4);  // frames 10-13, clock 0.4 to 0.7
  EXPECT_THAT(tick_frames, ElementsAre(4u, 11u, 13u));
  // In frame 4 the timer ran before the due sequence.
  const auto& l = lines();
  auto tick = std::find(l.begin(), l.end(), "Tick A");
  auto resume = std::find(l.begin(), l.end(), "Resume A");
  EXPECT_LT(tick, resume);
}

TEST_F(Timers, StopWithTheirObjectAndRefuseUnknownMethods) {
  Load(Node("A"));
  Probe& a = P("A");
  EXPECT_FALSE(a.InvokeRepeating("Nope", 0, 1));
  EXPECT_FALSE(a.InvokeRepeating("SetCount", 0, 1));  // needs an argument
  EXPECT_EQ(e.LogLines().size(), 2u);
  // Set at clock 0.1 with no delay, it is due at 0.1, 0.2 and 0.3, one tick for each of the next
  // three frames.
  ASSERT_TRUE(a.InvokeRepeating("Tick", 0, 0.1));
  Steps(3);
  EXPECT_EQ(journal().Count("Tick A"), 3);
  e.Destroy(Obj("A"));
  Steps(3);
  EXPECT_EQ(journal().Count("Tick A"), 3);
}

}  // namespace
}  // namespace enginetest
