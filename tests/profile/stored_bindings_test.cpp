// The player's rebound keys in the profile: written after a rebinding, applied at launch, and a
// stored value that makes no sense (edited by hand, another build's) refused with a log line,
// the controls file's keys kept.
#include "profile/stored_bindings.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/prefs/pref_store.h"
#include "platform/input/input_test_support.h"

namespace {

using input_test::K;

// The input tests' key table, with reload and moving forward offered for rebinding.
input::KeyBindings Controls() {
  nlohmann::json doc = nlohmann::json::parse(input_test::kControls);
  doc["rebindable"] = {"reload", "moveForward"};
  std::string error;
  auto keys = input::KeyBindings::FromJson(doc, "controls.json", &error);
  EXPECT_TRUE(keys) << error;
  return keys ? *keys : input::KeyBindings();
}

TEST(StoredBindings, ARebindingComesBackAtTheNextLaunch) {
  const std::unique_ptr<prefs::PrefStore> store = prefs::PrefStore::InMemory();
  input::KeyBindings keys = Controls();
  ASSERT_EQ(keys.Rebind("reload", K("W")).outcome, input::KeyBindings::Rebinding::Outcome::Done);
  profile::StoreBinding(*store, keys, "reload");
  profile::StoreBinding(*store, keys, "moveForward");

  input::KeyBindings relaunched = Controls();
  std::vector<std::string> log;
  profile::ApplyStoredBindings(*store, relaunched, [&](const std::string& line) { log.push_back(line); });
  EXPECT_EQ(relaunched.KeysOf("reload"), keys.KeysOf("reload"));
  EXPECT_EQ(relaunched.KeysOf("moveForward"), std::vector<input::KeyCode>{K("R")});
  EXPECT_TRUE(log.empty());

  // Reset: nothing stored applies any more.
  relaunched.ResetToDefaults();
  profile::ForgetStoredBindings(*store, relaunched);
  input::KeyBindings again = Controls();
  profile::ApplyStoredBindings(*store, again, nullptr);
  EXPECT_EQ(again.KeysOf("reload"), std::vector<input::KeyCode>{K("R")});
}

TEST(StoredBindings, StoredNonsenseIsRefusedAndTheShippedKeysKept) {
  const struct {
    const char* what;
    std::int32_t count;
    std::vector<std::int32_t> codes;
    const char* logged;
  } cases[] = {
      {"a count past any player's doing", 99, {}, "Binding.reload is 99"},
      {"a negative count", -7, {}, "Binding.reload is -7"},
      {"a code no key has", 1, {123456}, "Binding.reload.0 is 123456"},
      {"a code missing", 2, {K("T")}, "Binding.reload.1 is -1"},
      {"the window's own key", 1, {K("F11")}, "the window's own key"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<prefs::PrefStore> store = prefs::PrefStore::InMemory();
    for (std::size_t i = 0; i < c.codes.size(); ++i)
      store->SetInt(profile::BindingCodeKey("reload", static_cast<int>(i)), c.codes[i]);
    store->SetInt(profile::BindingCountKey("reload"), c.count);
    input::KeyBindings keys = Controls();
    std::vector<std::string> log;
    profile::ApplyStoredBindings(*store, keys, [&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(keys.KeysOf("reload"), std::vector<input::KeyCode>{K("R")}) << c.what;
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_NE(log[0].find(c.logged), std::string::npos) << c.what << ": " << log[0];
  }
}

}  // namespace
