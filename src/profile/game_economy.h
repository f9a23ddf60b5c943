#pragma once
// The one place through which the six balances are raised, lowered and tested. It holds no
// balance: every operation reads the store and writes the result back at once. Amounts are not
// validated (a negative amount moves the other way) and no balance has a lower limit.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "profile/single_instance.h"

class GameEconomy : public PersistentSingleInstance<GameEconomy> {
  REFLECTED_TYPE(GameEconomy)
 public:
  // Stars beyond this are not added (the menu shows the count out of 105).
  static constexpr std::int32_t kStarLimit = 105;

  REFLECTED_METHOD(void, AddCash, (std::int32_t c));
  REFLECTED_METHOD(void, SubtractCash, (std::int32_t c));
  bool CheckRequiredCash(std::int32_t c) const;

  REFLECTED_METHOD(void, AddMedal, (std::int32_t m));
  REFLECTED_METHOD(void, SubtractMedal, (std::int32_t m));
  bool CheckRequiredMedal(std::int32_t m) const;

  // Written only when the sum stays at most kStarLimit; otherwise nothing is written at all.
  REFLECTED_METHOD(void, AddStar, (std::int32_t s));
  REFLECTED_METHOD(void, SubtractStar, (std::int32_t s));
  bool CheckRequiredStar(std::int32_t s) const;

  REFLECTED_METHOD(void, AddGrenade, (std::int32_t g));
  REFLECTED_METHOD(void, SubtractGrenade, (std::int32_t g));
  bool CheckRequiredGrenade(std::int32_t g) const;

  REFLECTED_METHOD(void, AddHealth, (std::int32_t g));
  REFLECTED_METHOD(void, SubtractHealth, (std::int32_t g));
  bool CheckRequiredHealth(std::int32_t g) const;

  REFLECTED_METHOD(void, AddArmor, (std::int32_t a));
  REFLECTED_METHOD(void, SubtractArmor, (std::int32_t a));
  bool CheckRequiredArmor(std::int32_t a) const;

  // --- keeping every balance on screen current
  // `redraw` runs after every change of a balance, while `owner` lives: the menu redraws what it
  // shows this way, whatever screen is open and whoever paid.
  void WatchBalances(engine::Ref<engine::Behaviour> owner, std::function<void()> redraw);
  // Tells the watchers of a balance written to the store by other code (a quest's reward).
  void BalancesChanged();

 private:
  struct Watcher {
    engine::Ref<engine::Behaviour> owner;
    std::function<void()> redraw;
  };

  void Add(std::string_view key, std::int32_t amount);
  void Subtract(std::string_view key, std::int32_t amount);
  bool CheckRequired(std::string_view key, std::int32_t amount) const;

  std::vector<Watcher> watchers_;
};
