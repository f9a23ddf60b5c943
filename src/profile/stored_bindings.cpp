/*
 * Turns rebound keys into integer entries of the preference store and back. Applying goes action
 * by action: the count is read first, then that many codes, and the gathered list is bound only if
 * every code passed. Storing writes the same entries from the live bindings. Forgetting resets
 * just the counts, since a count of -1 makes the next read skip the codes.
 */
#include "profile/stored_bindings.h"

#include <algorithm>

#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"

namespace profile {
namespace {

// A player binds one key a family on the controls page, and a swap gives one more; more than
// this is no player's doing.
constexpr std::int32_t kMostStoredKeys = 8;
constexpr std::int32_t kDefault = -1;

}  // namespace

std::string BindingCountKey(std::string_view action) {
  return std::string(StaticKey::Binding) + "." + std::string(action);
}

std::string BindingCodeKey(std::string_view action, int index) {
  return BindingCountKey(action) + "." + std::to_string(index);
}

void ApplyStoredBindings(const prefs::PrefStore& store, input::KeyBindings& keys,
                         const std::function<void(const std::string&)>& log) {
  for (const std::string& action : keys.RebindableActions()) {
    const std::int32_t count = store.GetInt(BindingCountKey(action), kDefault);
    if (count == kDefault) continue;
    const auto refuse = [&](const std::string& why) {
      if (log) log("Stored keys for " + action + " not used (" + why + "): the controls file's keys apply");
    };
    // Zero is accepted: the loop below then reads nothing and an empty list is bound.
    if (count < 0 || count > kMostStoredKeys) {
      refuse(BindingCountKey(action) + " is " + std::to_string(count) + ", expected 0 to " + std::to_string(kMostStoredKeys));
      continue;
    }
    std::vector<input::KeyCode> bound;
    bool sound = true;
    // One refused code drops the action's whole list: with codes 0 and 1 good and code 2 bad, none
    // is bound. The other actions are still applied.
    for (std::int32_t i = 0; i < count && sound; ++i) {
      // An absent entry reads as -1 and goes through the same check as a stored code.
      const std::int32_t code = store.GetInt(BindingCodeKey(action, i), kDefault);
      if (!input::IsKnownKey(code)) {
        refuse(BindingCodeKey(action, i) + " is " + std::to_string(code) + ", no key the game knows");
        sound = false;
      } else if (keys.Reserved(code)) {
        refuse(BindingCodeKey(action, i) + " is " + input::KeyName(code) + ", the window's own key");
        sound = false;
      } else if (std::find(bound.begin(), bound.end(), code) == bound.end()) {
        // A repeated code is skipped without a refusal, so 30, 31, 30 binds 30, 31.
        bound.push_back(code);
      }
    }
    if (sound) keys.Bind(action, std::move(bound));
  }
}

void StoreBinding(prefs::PrefStore& store, const input::KeyBindings& keys, std::string_view action) {
  if (!keys.Rebound(action)) {
    // Old code entries stay in the store, unread while the count is -1.
    store.SetInt(BindingCountKey(action), kDefault);
    return;
  }
  const std::vector<input::KeyCode>& bound = keys.KeysOf(action);
  // Keys past the eighth are not stored, which keeps the count within what ApplyStoredBindings
  // accepts.
  const auto count = static_cast<std::int32_t>(std::min<std::size_t>(bound.size(), kMostStoredKeys));
  // The codes first, then the count: a stop between them leaves the old count, never a count
  // that points past what was written.
  for (std::int32_t i = 0; i < count; ++i) store.SetInt(BindingCodeKey(action, i), bound[static_cast<std::size_t>(i)]);
  store.SetInt(BindingCountKey(action), count);
}

void ForgetStoredBindings(prefs::PrefStore& store, const input::KeyBindings& keys) {
  for (const std::string& action : keys.RebindableActions())
    if (store.GetInt(BindingCountKey(action), kDefault) != kDefault) store.SetInt(BindingCountKey(action), kDefault);
}

}  // namespace profile
