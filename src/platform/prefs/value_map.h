#pragma once
// The in-memory table of a profile and its typed reads, shared by every store.
#include <map>
#include <string>
#include <string_view>

#include "platform/prefs/pref_store.h"

namespace prefs {

using ValueMap = std::map<std::string, Value, std::less<>>;

// The stored value when `key` holds a T; `fallback` when it is absent or holds the other type.
template <class T>
T LookupOr(const ValueMap& values, std::string_view key, T fallback) {
  const auto it = values.find(key);
  if (it == values.end()) return fallback;
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : fallback;
}

}  // namespace prefs
