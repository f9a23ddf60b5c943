// The stages of a behaviour and their order: scene load, activation, copies, destruction, and
// stages that change the hierarchy while the engine is walking it.
#include <gmock/gmock.h>

#include "platform/engine/engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Contains;

using StageOrder = EngineTest;

// The objects of a scene all exist before the first creation stage runs, so A can find D, the last
// one. Creation goes parent before child, and each object is enabled before the next is created.
TEST_F(StageOrder, SceneLoadCreatesEveryObjectBeforeAnyFirstFrame) {
  bool d_found_during_first_creation = false;
  journal().On("A", Stage::Create, [&](Probe&) { d_found_during_first_creation = e.Find("D") != nullptr; });
  Load(Node("A", R"("children": [)" + Node("B") + "," + Node("C") + "]") + "," + Node("D"));
  EXPECT_TRUE(d_found_during_first_creation);
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "Create B", "Enable B", "Create C", "Enable C", "Create D",
                                   "Enable D", "FirstFrame A", "FirstFrame B", "FirstFrame C", "FirstFrame D", "Frame A",
                                   "Frame B", "Frame C", "Frame D"));
  lines().clear();
  // A second step adds only per-frame lines, as the first frame stage runs once.
  e.Step(kFrame);
  EXPECT_THAT(lines(), ElementsAre("Frame A", "Frame B", "Frame C", "Frame D"));
}

TEST_F(StageOrder, ActivatingInsideCreationCreatesTheNewObjectsBeforeTheCallReturns) {
  journal().On("A", Stage::Create, [&](Probe& a) {
    // Root 1 is X. It and its child run their creation and enable stages inside this call, and the
    // load does not create them again when it gets to them.
    a.engine().Roots()[1]->SetActive(true);
    a.Write("Activated");
  });
  Load(Node("A") + "," + Node("X", R"("active": false, "children": [)" + Node("Y") + "]") + "," + Node("Z"));
  // A is enabled after X and Y because its own creation stage had not returned yet. First frames
  // follow the order of enabling, X Y A Z, while per-frame stages follow the hierarchy, A X Y Z.
  EXPECT_THAT(lines(), ElementsAre("Create A", "Create X", "Enable X", "Create Y", "Enable Y", "Activated A", "Enable A",
                                   "Create Z", "Enable Z", "FirstFrame X", "FirstFrame Y", "FirstFrame A",
                                   "FirstFrame Z", "Frame A", "Frame X", "Frame Y", "Frame Z"));
}

TEST_F(StageOrder, ACopyCreatedActiveRunsItsCreationDuringTheCopy) {
  Load(Node("Holder", R"("active": false, "children": [)" + Node("T", R"("children": [)" + Node("TC") + "]") + "]"));
  ASSERT_THAT(lines(), IsEmpty());  // the template sits under an inactive holder
  engine::GameObject& holder = *e.Roots()[0];
  // The template is active itself and only its holder is not. A copy without a parent becomes a
  // root, so nothing holds it back and its stages run before Instantiate returns.
  engine::GameObject& copy = e.Instantiate(*holder.Child(0), nullptr);
  EXPECT_THAT(lines(), ElementsAre("Create T", "Enable T", "Create TC", "Enable TC"));
  EXPECT_TRUE(copy.activeInHierarchy());
  lines().clear();
  e.Step(kFrame);
  // The copy was made between steps, so its first frame waits for the next one.
  EXPECT_THAT(lines(), ElementsAre("FirstFrame T", "FirstFrame TC", "Frame T", "Frame TC"));
}

TEST_F(StageOrder, ACopyCreatedInactiveWaitsForItsActivation) {
  Load(Node("T", R"("active": false)"));
  // The copy takes over the template's own inactive flag, so even as a root it gets no stage yet.
  engine::GameObject& copy = e.Instantiate(*e.Roots()[0], nullptr);
  EXPECT_THAT(lines(), IsEmpty());
  copy.SetActive(true);
  EXPECT_THAT(lines(), ElementsAre("Create T", "Enable T"));
}

TEST_F(StageOrder, EachStageRunsAsOftenAsTheTableSays) {
  Load(Node("A"));
  engine::GameObject& a = Obj("A");
  Probe& p = P("A");
  a.SetActive(false);
  e.Step(kFrame);  // no per-frame stage while inactive
  a.SetActive(true);
  p.SetEnabled(false);
  e.Step(kFrame);
  p.SetEnabled(true);
  e.Step(kFrame);
  e.Destroy(a);
  // Activity and the enabled flag lead to the same pair of stages: each change writes Enable or
  // Disable at once, without a step. The two steps spent inactive or disabled add nothing, and
  // coming back repeats neither Create nor FirstFrame. Destroy has only flagged the object, so it
  // adds no line yet.
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "FirstFrame A", "Frame A", "Disable A", "Enable A",
                                   "Disable A", "Enable A", "Frame A"));
  e.Step(kFrame);  // the disable and destroy stages of a destruction run at the end of the frame
  EXPECT_THAT(std::vector<std::string>(lines().end() - 2, lines().end()), ElementsAre("Disable A", "Destroy A"));
  EXPECT_EQ(journal().Count("Create A"), 1);
  EXPECT_EQ(journal().Count("FirstFrame A"), 1);
  EXPECT_EQ(journal().Count("Destroy A"), 1);
}

TEST_F(StageOrder, AnObjectFirstActivatedLaterIsCreatedThenAndStartsInTheNextFrame) {
  Load(Node("Late", R"("active": false)"));
  Steps(3);
  EXPECT_THAT(lines(), IsEmpty());
  // Activation outside a step runs creation and enabling at once; the first frame stage needs the
  // step that follows.
  e.Roots()[0]->SetActive(true);
  EXPECT_THAT(lines(), ElementsAre("Create Late", "Enable Late"));
  e.Step(kFrame);
  EXPECT_THAT(lines(), ElementsAre("Create Late", "Enable Late", "FirstFrame Late", "Frame Late"));
}

TEST_F(StageOrder, ABehaviourDisabledInTheSceneIsCreatedButNotEnabledOrStarted) {
  Load(R"({"name": "A", "behaviours": [{"type": "Probe", "enabled": false}]})");
  Steps(2);
  // Creation depends on the object being active, not on the behaviour being enabled. The other
  // stages wait for SetEnabled.
  EXPECT_THAT(lines(), ElementsAre("Create A"));
  P("A").SetEnabled(true);
  e.Step(kFrame);
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "FirstFrame A", "Frame A"));
}

TEST_F(StageOrder, OneFrameRunsItsStepsInTheContractsOrder) {
  // Scene change, input, platform pumps, first frame, per frame, timers, sequences,
  // destruction, clock.
  e.AddFramePump([&] { lines().push_back(std::string("Pump back=") + (e.BackKeyDown() ? "1" : "0")); });
  e.AddSceneChangeListener([&] { lines().push_back("SceneChange"); });
  // Sets up a timer and a sequence before the first frame. The sequence runs up to its first wait
  // inside StartSequence, which is why "Start A" comes before "Enable A" below.
  journal().On("A", Stage::Create, [](Probe& a) {
    a.InvokeRepeating("Tick", 0, 1);
    a.StartSequence(a.WaitFrames(1));
  });
  journal().On("A", Stage::Resume, [](Probe& a) {
    // Resume comes in the second step, after the first one has moved the clock on at its end, so
    // the time is no longer 0.
    a.Write(a.engine().time() == 0 ? "ClockNotYetAdvanced" : "ClockAdvanced");
    a.engine().Destroy(a.object());
  });
  // An object created in a first frame stage joins the pass that is running: B gets its own first
  // frame and per-frame stage in the same step.
  journal().On("A", Stage::FirstFrame, [](Probe& a) { a.engine().CreateObject("B").Add<Probe>(); });
  e.PressBackKey();
  Load(Node("A"));
  EXPECT_THAT(lines(), ElementsAre("SceneChange", "Create A", "Start A", "Enable A", "Pump back=1", "FirstFrame A",
                                   "Create B", "Enable B", "FirstFrame B", "Frame A", "Frame B"));
  lines().clear();
  e.Step(kFrame);
  // The key has been released for the second step. The timer without delay and the one-frame wait
  // both come due here, timer first. A destroys itself on resuming, and the end of this same step
  // carries that out.
  EXPECT_THAT(lines(), ElementsAre("Pump back=0", "Frame A", "Frame B", "Tick A", "Resume A", "ClockAdvanced A",
                                   "Disable A", "Destroy A"));
}

// --- destruction

TEST_F(StageOrder, DestructionIsDeferredToTheEndOfTheFrameAfterTimersAndSequences) {
  // Destroy hides the object at once: Find misses it, its handle is empty and its per-frame stage
  // is skipped. The object itself and its link to the parent last until the end of the frame, so
  // the reference b can still be used here.
  journal().On("A", Stage::Frame, [&](Probe& a) {
    engine::GameObject& b = *a.engine().Find("B");
    a.engine().Destroy(b);
    a.Write(a.engine().Find("B") ? "StillFound" : "NotFound");
    a.Write(b.handle() ? "Live" : "Empty");
    a.Write(b.parent()->ChildCount() == 1 ? "StillChild" : "Gone");
  });
  Load(Node("A", R"("children": [)" + Node("B") + "]"));
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "Create B", "Enable B", "FirstFrame A", "FirstFrame B",
                                   "Frame A", "NotFound A", "Empty A", "StillChild A", "Disable B", "Destroy B"));
  EXPECT_EQ(Obj("A").ChildCount(), 0u);
}

TEST_F(StageOrder, DestroyingItsOwnObjectInCreationStopsThatObjectsStages) {
  // The flag takes effect as soon as the creation stage returns. X was not enabled, so its
  // teardown has a Destroy line but no Disable line.
  journal().On("X", Stage::Create, [&](Probe& x) { x.engine().Destroy(x.object()); });
  Load(Node("A") + "," +
       R"({"name": "X", "behaviours": [{"type": "Probe"}, {"type": "OtherProbe"}], "children": [)" + Node("XC") +
       "]}," + Node("B"));
  // X's second behaviour and its child are never created; the destroy stage closes the one
  // creation that ran.
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "Create X", "Create B", "Enable B", "FirstFrame A",
                                   "FirstFrame B", "Frame A", "Frame B", "Destroy X"));
  EXPECT_EQ(e.Find("X"), nullptr);
}

TEST_F(StageOrder, DestroyingAParentTakesItsChildrenChildrenFirst) {
  Load(Node("A", R"("children": [)" + Node("B", R"("children": [)" + Node("C") + "]") + "]"));
  lines().clear();
  engine::ObjectHandle c = Obj("C").handle();
  e.Destroy(Obj("A"));
  EXPECT_FALSE(c);  // flagged with its parent
  e.Step(kFrame);
  // The reverse of creation: the deepest object goes first and finishes both stages before its
  // parent begins.
  EXPECT_THAT(lines(), ElementsAre("Disable C", "Destroy C", "Disable B", "Destroy B", "Disable A", "Destroy A"));
}

// --- changes to the hierarchy while the engine walks it

TEST_F(StageOrder, AnObjectCreatedInAPerFrameStageStartsInTheNextFrame) {
  bool once = false;
  journal().On("A", Stage::Frame, [&](Probe& a) {
    // Limits the hook to one new object, as it runs again in the second step.
    if (std::exchange(once, true)) return;
    a.engine().CreateObject("New").Add<Probe>();
  });
  Load(Node("A") + "," + Node("B"));
  EXPECT_THAT(journal().With("Frame"), ElementsAre("Frame A", "Frame B"));
  // Creation does not wait: it ran inside Add during the first step, and only the start is put
  // off.
  EXPECT_THAT(lines(), Contains("Create New"));
  lines().clear();
  e.Step(kFrame);
  // First frames come before the per-frame stages of all objects, even though New is the last
  // root.
  EXPECT_THAT(lines(), ElementsAre("FirstFrame New", "Frame A", "Frame B", "Frame New"));
}

TEST_F(StageOrder, DeactivatingALaterObjectInAPerFrameStageSkipsItsStage) {
  // Deactivation works at once, so the walk finds B inactive when it gets there and goes on to C.
  journal().On("A", Stage::Frame, [&](Probe& a) { a.engine().Find("B")->SetActive(false); });
  Load(Node("A") + "," + Node("B") + "," + Node("C"));
  EXPECT_THAT(journal().With("Frame"), ElementsAre("Frame A", "Frame C"));
  EXPECT_THAT(lines(), Contains("Disable B"));
}

TEST_F(StageOrder, InstantiatingInAPerFrameStageDoesNotDisturbTheLoop) {
  int copies = 0;
  journal().On("A", Stage::Frame, [&](Probe& a) {
    // enough copies to move the engine's lists in memory
    for (int i = 0; i < 64; ++i) a.engine().Instantiate(a.object(), nullptr).SetName("Copy");
    ++copies;
  });
  Load(Node("A") + "," + Node("B"));
  EXPECT_THAT(journal().With("Frame"), ElementsAre("Frame A", "Frame B"));
  EXPECT_EQ(journal().Count("Create Copy"), 0);  // named after creation ran under "A"
  // The original and its 64 copies.
  EXPECT_EQ(journal().Count("Create A"), 65);
  EXPECT_EQ(copies, 1);
}

TEST_F(StageOrder, AFirstFrameStageThatActivatesAnObjectStartsItInTheSameFrame) {
  // B is enabled while the first frame pass is running, and that pass picks it up. The same change
  // in a per-frame stage would have to wait for the next step.
  journal().On("A", Stage::FirstFrame, [&](Probe& a) { a.engine().Roots()[1]->SetActive(true); });
  Load(Node("A") + "," + Node("B", R"("active": false)"));
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "FirstFrame A", "Create B", "Enable B", "FirstFrame B",
                                   "Frame A", "Frame B"));
}

TEST_F(StageOrder, ADisableStageThatReactivatesItsObjectLeavesItRunning) {
  bool once = false;
  journal().On("A", Stage::Disable, [&](Probe& a) {
    // The inner SetActive(true) runs inside the outer SetActive(false) and has the last word: the
    // outer call does not switch the object off again when it goes on.
    if (!std::exchange(once, true)) a.object().SetActive(true);
  });
  Load(Node("A"));
  Obj("A").SetActive(false);
  EXPECT_TRUE(e.Roots()[0]->activeInHierarchy());
  EXPECT_TRUE(P("A").IsRunning());
}

TEST_F(StageOrder, DisableAndDestroyStagesThatAddToTheirObjectDoNotDisturbTheWalk) {
  // Enough additions to move the object's lists in memory while the engine walks them.
  journal().On("A", Stage::Disable, [](Probe& a) {
    // Each of the two Probes adds 16, so the behaviour list grows by 32 during one walk. Each
    // Probe must still be disabled once, and the walk must go on to the child C.
    for (int i = 0; i < 16; ++i) a.object().Add<OtherProbe>();
  });
  journal().On("A", Stage::Destroy, [](Probe& a) {
    // Children added to an object that is being destroyed go with it, which is why no root is left
    // at the end.
    for (int i = 0; i < 16; ++i) a.engine().CreateObject("Late", &a.object());
  });
  Load(R"({"name": "A", "behaviours": [{"type": "Probe"}, {"type": "Probe"}], "children": [)" + Node("C") + "]}");
  Obj("A").SetActive(false);
  EXPECT_EQ(journal().Count("Disable A"), 2);
  EXPECT_EQ(journal().Count("Disable C"), 1);
  e.Destroy(*e.Roots()[0]);
  e.Step(kFrame);
  EXPECT_EQ(journal().Count("Destroy A"), 2);
  EXPECT_TRUE(e.Roots().empty());
}

TEST_F(StageOrder, ExceptionsFromStagesAreLoggedAndTheFrameGoesOn) {
  // The journal line is written before the hook runs, so "Create A" is there in spite of the
  // exception.
  journal().On("A", Stage::Create, [](Probe&) { throw std::runtime_error("bad data"); });
  journal().On("B", Stage::Frame, [](Probe&) { throw 7; });
  Load(Node("A") + "," + Node("B"));
  // A failed creation stage does not stop the behaviour: A is still enabled, started and run.
  EXPECT_THAT(lines(), ElementsAre("Create A", "Enable A", "Create B", "Enable B", "FirstFrame A", "FirstFrame B",
                                   "Frame A", "Frame B"));
  // The text of a std::exception is added to the log line. Something else that is thrown, such as
  // the 7, is caught as well but has no text to show.
  EXPECT_THAT(e.LogLines(), ElementsAre("Error in the creation stage of Probe on /A: bad data",
                                        "Error in the per frame stage of Probe on /B"));
}

// --- persistence during creation and teardown

TEST_F(StageOrder, MarkingAnUncreatedObjectPersistentInCreationStillCreatesItFirst) {
  // Keep is still waiting for its creation, below C, when A moves it out to become a root of its
  // own.
  journal().On("A", Stage::Create, [&](Probe& a) { a.engine().DontDestroyOnLoad(*a.engine().Find("Keep")); });
  Load(Node("A") + "," + Node("C", R"("children": [)" + Node("Keep") + "]"));
  // Keep is created ahead of C, its former parent, and only once, although its place in the
  // hierarchy changed during the load.
  EXPECT_THAT(journal().With("Create"), ElementsAre("Create A", "Create Keep", "Create C"));
  EXPECT_THAT(journal().With("FirstFrame"), ElementsAre("FirstFrame A", "FirstFrame Keep", "FirstFrame C"));
  EXPECT_EQ(journal().Count("Create Keep"), 1);
  EXPECT_TRUE(Obj("Keep").IsPersistent());
  EXPECT_EQ(Obj("Keep").parent(), nullptr);
}

TEST_F(StageOrder, StagesOfAGoingSceneCannotKeepOrAddObjects) {
  // A plain pointer, because Find no longer returns B by the time the disable stage of A needs it.
  engine::GameObject* b_object = nullptr;
  journal().On("A", Stage::Disable, [&](Probe& a) {
    // B is going too: neither findable nor able to become persistent
    a.Write(a.engine().Find("B") ? "FoundB" : "NoB");
    a.engine().DontDestroyOnLoad(*b_object);
  });
  // The spawned object belongs to the scene that is going, so it is created and then destroyed
  // with it instead of turning up in the next one.
  journal().On("B", Stage::Destroy, [&](Probe& b) { b.engine().CreateObject("Spawned").Add<Probe>(); });
  Load(Node("A") + "," + Node("B"));
  // Has to be set before the second Load, whose teardown runs the hook that reads it.
  b_object = &Obj("B");
  Load(Node("Next"), "Second");
  EXPECT_THAT(lines(), Contains("NoB A"));
  EXPECT_THAT(lines(), Contains("Destroy Spawned"));
  EXPECT_EQ(e.Find("B"), nullptr);
  EXPECT_EQ(e.Find("Spawned"), nullptr);
  // B would be a second root here if the call to DontDestroyOnLoad had worked.
  ASSERT_EQ(e.Roots().size(), 1u);
  EXPECT_EQ(e.Roots()[0]->name(), "Next");
}

TEST_F(StageOrder, DestroyingTheEngineRunsTheLastStagesAndDropsWaitingSequences) {
  // The journal is shared by all engines in the process, so the local engine writes to the same
  // list as the fixture's.
  Journal::Get().Clear();
  {
    engine::Engine local;
    local.AddSceneText("S", SceneOf(Node("A") + "," + Node("Keep")));
    local.LoadScene("S");
    local.Step(kFrame);
    local.DontDestroyOnLoad(*local.Find("Keep"));
    // Both sequences are still waiting when the engine goes: one for 5 seconds, the other for 3
    // frames. Neither writes a Resume line.
    local.Find("A")->Get<Probe>()->StartSequence("WaitSeconds", 5.0f);
    local.Find("Keep")->Get<Probe>()->StartSequence("WaitFrames", 3);
    // Leaves only what the destructor causes at the end of this block.
    lines().clear();
  }
  // Objects of the scene go first, then the persistent ones, which outlast a scene but not the
  // engine.
  EXPECT_THAT(lines(), ElementsAre("Disable A", "Destroy A", "Disable Keep", "Destroy Keep"));
}

}  // namespace
}  // namespace enginetest
