#pragma once
// SQLite as a preference store, for the benchmarks that set the store beside it: one table of
// keys and integer values, WAL, synchronous=NORMAL, prepared statements, one transaction per set.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace bench {

class SqlitePrefs {
 public:
  explicit SqlitePrefs(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("sqlite3_open");
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID");
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", -1, &put_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?", -1, &get_, nullptr);
  }
  ~SqlitePrefs() {
    sqlite3_finalize(put_);
    sqlite3_finalize(get_);
    sqlite3_close(db_);
  }
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  void Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  // One row, inside whatever transaction is open.
  void Put(const std::string& key, int value) {
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, value);
    if (sqlite3_step(put_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(put_);
  }
  // A set as the game makes it: committed at once.
  void Set(const std::string& key, int value) {
    Exec("BEGIN");
    Put(key, value);
    Exec("COMMIT");
  }
  int Get(const std::string& key, int fallback) {
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int value = sqlite3_step(get_) == SQLITE_ROW ? sqlite3_column_int(get_, 0) : fallback;
    sqlite3_reset(get_);
    return value;
  }
  // Every row in memory, as the store holds its profile.
  std::map<std::string, int, std::less<>> ReadAll() {
    std::map<std::string, int, std::less<>> out;
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &all, nullptr);
    while (sqlite3_step(all) == SQLITE_ROW) {
      out.emplace_hint(out.end(), reinterpret_cast<const char*>(sqlite3_column_text(all, 0)), sqlite3_column_int(all, 1));
    }
    sqlite3_finalize(all);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
};

}  // namespace bench
