#pragma once
// The player's rebound keys in the profile. Only actions the player changed are stored: under
// "Binding.<action>" how many keys it has, under "Binding.<action>.<i>" each key's code (see
// input/keys.h), in order. A count of -1 (or none) means the controls file's keys. What was
// stored by hand or by another build and makes no sense (a code the game does not know, a key
// the window keeps, too many keys) is not applied, and says so in the log.
#include <functional>
#include <string>
#include <string_view>

#include "platform/input/key_bindings.h"

namespace prefs {
class PrefStore;
}

namespace profile {

std::string BindingCountKey(std::string_view action);
std::string BindingCodeKey(std::string_view action, int index);

// At launch: every rebindable action's stored keys into `keys`.
void ApplyStoredBindings(const prefs::PrefStore& store, input::KeyBindings& keys,
                         const std::function<void(const std::string&)>& log);
// After a rebinding: the action's keys as they are now (nothing stored when they are the
// controls file's again).
void StoreBinding(prefs::PrefStore& store, const input::KeyBindings& keys, std::string_view action);
// After a reset: every rebindable action back to the controls file's keys.
void ForgetStoredBindings(prefs::PrefStore& store, const input::KeyBindings& keys);

}  // namespace profile
