// Handles and behaviour references read empty once their object is destroyed, and a slot
// that a later object reuses never brings an old handle back to life.
#include <gtest/gtest.h>

#include "platform/engine/engine_fixture.h"

namespace enginetest {
namespace {

using Handles = EngineTest;

TEST_F(Handles, AHandleAndARefToADestroyedObjectReadEmptyAtOnceAndAfterTheFlush) {
  Load(Node("A", R"("children": [)" + Node("B") + "]"));
  engine::ObjectHandle a = Obj("A").handle();
  engine::ObjectHandle b = Obj("B").handle();
  engine::Ref<Probe> b_probe = Obj("B").GetRef<Probe>();
  ASSERT_TRUE(a && b && b_probe);
  EXPECT_EQ(b_probe.get(), Obj("B").Get<Probe>());

  e.Destroy(Obj("A"));
  for (int flushed = 0; flushed < 2; ++flushed) {
    SCOPED_TRACE(flushed ? "after the flush" : "flagged");
    EXPECT_FALSE(a);
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_FALSE(b);  // a child goes with its parent
    EXPECT_FALSE(b_probe);
    EXPECT_EQ(b_probe.get(), nullptr);
    EXPECT_EQ(b_probe.As<OtherProbe>().get(), nullptr);
    e.Step(kFrame);
  }
}

TEST_F(Handles, AReusedSlotDoesNotResurrectAnOldHandle) {
  engine::GameObject& first = e.CreateObject("First");
  const engine::ObjectHandle old = first.handle();
  engine::Ref<Probe> old_ref = first.GetRef<Probe>();  // empty: no probe on it
  e.Destroy(first);
  e.Step(kFrame);
  // The object table hands out the slot freed last first, so these reuse First's slot.
  std::vector<engine::ObjectHandle> later;
  for (int i = 0; i < 4; ++i) later.push_back(e.CreateObject("Later" + std::to_string(i)).handle());
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
  for (const auto& h : later) {
    EXPECT_TRUE(h);
    EXPECT_FALSE(h == old);
  }
  EXPECT_FALSE(old_ref);
}

TEST_F(Handles, ARefToABehaviourKeepsWorkingWhileItsObjectLives) {
  Load(Node("A"));
  engine::Ref<Probe> r = P("A").SelfRef<Probe>();
  Obj("A").SetActive(false);
  EXPECT_TRUE(r);  // inactive is not destroyed
  EXPECT_EQ(r->object().name(), "A");
}

TEST(HandleBasics, ANullHandleIsEmptyAndEqualToAnotherNull) {
  engine::ObjectHandle h;
  EXPECT_TRUE(h.IsNull());
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == engine::ObjectHandle());
  EXPECT_FALSE(engine::Ref<Probe>());
}

TEST(HandleBasics, ObjectsOfADestroyedEngineReadEmpty) {
  engine::ObjectHandle h;
  {
    engine::Engine local;
    h = local.CreateObject("A").handle();
    ASSERT_TRUE(h);
  }
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace enginetest
