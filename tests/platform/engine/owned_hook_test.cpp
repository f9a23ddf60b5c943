// A hook handed from one behaviour to another runs only while its owner lives.
#include "platform/engine/owned_hook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine_fixture.h"

namespace enginetest {
namespace {

class OwnedHookTest : public EngineTest {
 protected:
  engine::Ref<engine::Behaviour> Owner(const std::string& name) {
    engine::GameObject& object = e.CreateObject(name);
    return object.Add<Probe>().template SelfRef<engine::Behaviour>();
  }
  std::vector<std::string> calls;
};

TEST_F(OwnedHookTest, RunsWhileItsOwnerLivesAndReportsWhetherItRan) {
  engine::OwnedHook<int> hook;
  EXPECT_FALSE(hook(1)) << "nothing handed over yet";
  EXPECT_FALSE(static_cast<bool>(hook));

  const auto owner = Owner("Menu");
  hook.Set(owner, [this](int n) { calls.push_back("first " + std::to_string(n)); });
  EXPECT_TRUE(hook(2));

  // A menu loaded again hands over its own call; the old one is not run any more.
  const auto next = Owner("Menu again");
  hook.Set(next, [this](int n) { calls.push_back("second " + std::to_string(n)); });
  EXPECT_TRUE(hook(3));

  e.Destroy(next->object());
  e.Step(kFrame);
  EXPECT_FALSE(hook(4)) << "the owner is gone";
  EXPECT_FALSE(static_cast<bool>(hook));
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "second 3"}));
}

TEST_F(OwnedHookTest, AnOwnerWithoutACallRunsNothing) {
  engine::OwnedHook<> hook;
  hook.Set(Owner("Menu"), nullptr);
  EXPECT_FALSE(hook());
}

}  // namespace
}  // namespace enginetest
