/*
 * Keeps the player's balances in the preference store, one integer per key, and has the registered
 * watchers redraw after a change. Add and Subtract read the stored value, work out the new one and
 * write it before BalancesChanged runs, so a redraw that reads the store finds the new amount.
 * Stars are added by a path of their own because they have an upper limit.
 */
#include "profile/game_economy.h"

#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"
#include "profile/wrapping_int.h"

namespace {
const auto kGameEconomyRegistration = engine::Register<GameEconomy>("GameEconomy");
}  // namespace

void GameEconomy::WatchBalances(engine::Ref<engine::Behaviour> owner, std::function<void()> redraw) {
  // A null owner or an empty function is dropped here, so BalancesChanged can call `redraw`
  // without testing it.
  if (owner && redraw) watchers_.push_back({owner, std::move(redraw)});
}

void GameEconomy::BalancesChanged() {
  std::erase_if(watchers_, [](const Watcher& w) { return !w.owner; });
  // A watcher may add another (a menu scene loaded from inside one): the call goes to those
  // present now.
  const std::vector<Watcher> now = watchers_;
  // An earlier redraw may end the owner of a later watcher, so each owner is tested again just
  // before its call. A watcher added during the loop is first called at the next change.
  for (const Watcher& w : now)
    if (w.owner) w.redraw();
}

void GameEconomy::Add(std::string_view key, std::int32_t amount) {
  prefs::PrefStore& prefs = engine().Prefs();
  prefs.SetInt(key, WrappingAdd(prefs.GetInt(key, 0), amount));
  BalancesChanged();
}

// The balance is not compared with the amount: 3 less 5 stores -2. A caller that must not overdraw
// asks CheckRequired first.
void GameEconomy::Subtract(std::string_view key, std::int32_t amount) {
  prefs::PrefStore& prefs = engine().Prefs();
  prefs.SetInt(key, WrappingSubtract(prefs.GetInt(key, 0), amount));
  BalancesChanged();
}

bool GameEconomy::CheckRequired(std::string_view key, std::int32_t amount) const {
  // An absent key counts as 0, so it still meets a requirement of 0.
  return engine().Prefs().GetInt(key, 0) >= amount;
}

void GameEconomy::AddCash(std::int32_t c) { Add(StaticKey::Cash, c); }
void GameEconomy::SubtractCash(std::int32_t c) { Subtract(StaticKey::Cash, c); }
bool GameEconomy::CheckRequiredCash(std::int32_t c) const { return CheckRequired(StaticKey::Cash, c); }

void GameEconomy::AddMedal(std::int32_t m) { Add(StaticKey::Medal, m); }
void GameEconomy::SubtractMedal(std::int32_t m) { Subtract(StaticKey::Medal, m); }
bool GameEconomy::CheckRequiredMedal(std::int32_t m) const { return CheckRequired(StaticKey::Medal, m); }

void GameEconomy::AddStar(std::int32_t s) {
  prefs::PrefStore& prefs = engine().Prefs();
  // The exact sum decides: a wrapped sum would turn a huge addition into a small or negative
  // count and slip under the limit. A sum below the 32-bit range cannot be stored either.
  const std::int64_t sum = std::int64_t{prefs.GetInt(StaticKey::Star, 0)} + s;
  // An addition that does not fit is refused whole, not cut down to the limit: one star below it,
  // adding 2 changes nothing and no watcher is called. Reaching the limit exactly is allowed.
  if (sum > kStarLimit || sum < INT32_MIN) return;
  prefs.SetInt(StaticKey::Star, static_cast<std::int32_t>(sum));
  BalancesChanged();
}
void GameEconomy::SubtractStar(std::int32_t s) { Subtract(StaticKey::Star, s); }
bool GameEconomy::CheckRequiredStar(std::int32_t s) const { return CheckRequired(StaticKey::Star, s); }

void GameEconomy::AddGrenade(std::int32_t g) { Add(StaticKey::Grenade, g); }
void GameEconomy::SubtractGrenade(std::int32_t g) { Subtract(StaticKey::Grenade, g); }
bool GameEconomy::CheckRequiredGrenade(std::int32_t g) const { return CheckRequired(StaticKey::Grenade, g); }

void GameEconomy::AddHealth(std::int32_t g) { Add(StaticKey::Health, g); }
void GameEconomy::SubtractHealth(std::int32_t g) { Subtract(StaticKey::Health, g); }
bool GameEconomy::CheckRequiredHealth(std::int32_t g) const { return CheckRequired(StaticKey::Health, g); }

void GameEconomy::AddArmor(std::int32_t a) { Add(StaticKey::Armor, a); }
void GameEconomy::SubtractArmor(std::int32_t a) { Subtract(StaticKey::Armor, a); }
bool GameEconomy::CheckRequiredArmor(std::int32_t a) const { return CheckRequired(StaticKey::Armor, a); }
