/*
 * A key stored as an int gives GetFloat's default, as if it were absent.
 */
#include <gtest/gtest.h>

#include "platform/prefs/pref_store.h"

TEST(MemoryPrefStore, KeyOfTheOtherTypeReadsAsAbsent) {
  auto store = prefs::PrefStore::InMemory();
  store->SetInt("Cash", 200);
  EXPECT_EQ(store->GetInt("Cash", 0), 200);
  EXPECT_EQ(store->GetFloat("Cash", 1.5f), 1.5f);
}
