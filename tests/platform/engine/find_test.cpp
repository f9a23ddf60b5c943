// Find by name, find a direct child, find the first running behaviour of a type; and proof
// that the name lookups do not allocate (the test binary counts every global operator new).
#include <gmock/gmock.h>

#include "platform/engine/engine_fixture.h"
#include "support/allocation_counter.h"

namespace enginetest {
namespace {

using ::testing::IsNull;

class Finding : public EngineTest {
 protected:
  void SetUp() override {
    // Menu (active) > Screen (inactive) > Button; Menu > Title; Hidden (inactive) > Inner;
    // two objects named Twin, the first inactive; Keep becomes persistent.
    Load(Node("Menu", R"("children": [)" + Node("Screen", R"("active": false, "children": [)" + Node("Button") + "]") +
                          "," + Node("Title") + "]") +
         "," + Node("Hidden", R"("active": false, "children": [)" + Node("Inner") + "]") + "," +
         R"({"name": "Twin", "active": false, "behaviours": [{"type": "Probe", "note": "first"}]},)" +
         R"({"name": "Twin", "behaviours": [{"type": "Probe", "note": "second"}]},)" + Node("Keep") + "," +
         Node("Doomed"));
    e.DontDestroyOnLoad(Obj("Keep"));
    e.Destroy(Obj("Doomed"));
  }
};

TEST_F(Finding, FindSearchesActiveObjectsOfTheSceneAndThePersistentOnes) {
  struct Case {
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"Menu", true},    {"Title", true},   // a root and an active child
      {"Screen", false}, {"Button", false},  // inactive, and below an inactive parent
      {"Hidden", false}, {"Inner", false},  {"Keep", true},  // persistent
      {"Doomed", false},                                     // flagged for destruction
      {"Nobody", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* o = e.Find(c.name);
    EXPECT_EQ(o != nullptr, c.found);
    if (o) {
      EXPECT_EQ(o->name(), c.name);
    }
  }
  EXPECT_EQ(e.Find("Twin")->Get<Probe>()->note, "second");  // the inactive first one is skipped
}

TEST_F(Finding, FindChildSearchesDirectChildrenActiveOrNot) {
  engine::GameObject& menu = Obj("Menu");
  ASSERT_NE(menu.FindChild("Screen"), nullptr);
  EXPECT_FALSE(menu.FindChild("Screen")->activeSelf());
  EXPECT_NE(menu.FindChild("Title"), nullptr);
  EXPECT_THAT(menu.FindChild("Button"), IsNull());  // a grandchild
  EXPECT_THAT(menu.FindChild("Menu"), IsNull());
  engine::GameObject* title = menu.FindChild("Title");
  e.Destroy(*title);
  EXPECT_THAT(menu.FindChild("Title"), IsNull());
  EXPECT_EQ(menu.Child(1), title);  // still there until the end of the frame
  EXPECT_THAT(menu.Child(2), IsNull());
  EXPECT_THAT(menu.Child(-1), IsNull());
}

TEST_F(Finding, FindBehaviourReturnsTheFirstRunningOneOfTheType) {
  EXPECT_EQ(e.FindBehaviour<OtherProbe>(), nullptr);
  Probe* first = e.FindBehaviour<Probe>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object().name(), "Menu");
  first->SetEnabled(false);
  EXPECT_EQ(e.FindBehaviour<Probe>()->object().name(), "Title");  // Screen is inactive
  Obj("Title").SetActive(false);
  Probe* next = e.FindBehaviour<Probe>();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->note, "second");
  engine::GameObject& other = e.CreateObject("Other");
  other.Add<OtherProbe>();
  EXPECT_EQ(e.FindBehaviour<OtherProbe>(), other.Get<OtherProbe>());
}

TEST_F(Finding, NameLookupsDoNotAllocate) {
  engine::GameObject& menu = Obj("Menu");
  const std::string long_name(64, 'x');  // past any small-string buffer
  const long before = test_support::AllocationCount();
  int hits = 0;
  for (int i = 0; i < 100; ++i) {
    hits += e.Find("Title") != nullptr;
    hits += e.Find(long_name) != nullptr;
    hits += e.Find("Keep") != nullptr;
    hits += menu.FindChild("Screen") != nullptr;
    hits += menu.FindChild(long_name) != nullptr;
    hits += e.FindBehaviour<Probe>() != nullptr;
  }
  EXPECT_EQ(test_support::AllocationCount() - before, 0);
  EXPECT_EQ(hits, 400);
  // The counter does see allocations.
  void* block = ::operator new(16);
  EXPECT_EQ(test_support::AllocationCount() - before, 1);
  ::operator delete(block);
}

}  // namespace
}  // namespace enginetest
