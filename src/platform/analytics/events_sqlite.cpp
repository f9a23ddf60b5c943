/*
 * Copies the event log into a new SQLite database. ExportSqlite opens an Export, ReadEventLog
 * hands it the records one by one, and Add writes each through a single prepared insert inside a
 * single transaction. Finish then commits, closes and renames the file to its final name, in that
 * order. The first failure stays in the Export and turns later Add and Finish calls into no-ops,
 * so ExportSqlite looks at it once, after the reading. The table and the insert both walk
 * kParamColumns, which keeps columns and bound values aligned.
 */
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/analytics/event_columns.h"
#include "platform/analytics/event_log_reader.h"
#include "platform/analytics/events_tool.h"

namespace analytics {
namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// Bool shares INTEGER because BindParam stores it as 0 or 1. The return after the switch gives a
// value outside the listed kinds a defined result.
const char* SqlType(ParamKind kind) {
  switch (kind) {
    case ParamKind::Integer:
    case ParamKind::Bool: return "INTEGER";
    case ParamKind::Real: return "REAL";
    case ParamKind::Text: return "TEXT";
  }
  return "TEXT";
}

// `id` is an INTEGER PRIMARY KEY, so SQLite numbers the rows itself as they are inserted. The
// param columns may be null, since a record need not carry each param.
std::string CreateTable() {
  std::string sql =
      "CREATE TABLE events (\n"
      "  id INTEGER PRIMARY KEY,\n"
      "  time TEXT NOT NULL,\n"
      "  session TEXT NOT NULL,\n"
      "  name TEXT NOT NULL,\n";
  for (const ParamColumn& column : kParamColumns)
    sql += "  \"" + std::string(column.name) + "\" " + SqlType(column.kind) + ",\n";
  sql +=
      "  params TEXT NOT NULL\n"
      ");\n"
      "CREATE INDEX events_by_name ON events (name);\n"
      "CREATE INDEX events_by_session ON events (session);\n";
  return sql;
}

// The column order here is the binding order in Add. With two params a and b the values part holds
// 3 + 2 + 1 = 6 placeholders.
std::string Insert() {
  std::string sql = "INSERT INTO events (time, session, name";
  std::string values = "?, ?, ?";
  for (const ParamColumn& column : kParamColumns) {
    sql += ", \"" + std::string(column.name) + "\"";
    values += ", ?";
  }
  return sql + ", params) VALUES (" + values + ", ?)";
}

// One export database being written, at a temporary name beside its final one.
class Export {
 public:
  ~Export() {
    // The statement goes first: sqlite3_close refuses a connection that still has an unfinalized
    // statement.
    if (insert_) sqlite3_finalize(insert_);
    if (db_) sqlite3_close(db_);
    // A path left here means Finish did not complete, so the partial file is removed.
    if (!temp_.empty()) {
      std::error_code ec;
      fs::remove(temp_, ec);
    }
  }

  bool Open(const fs::path& database) {
    std::string pattern = database.string() + ".partial-XXXXXX";
    // mkstemp overwrites the six X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Fail(std::error_code(errno, std::generic_category()).message());
    ::close(fd);
    // Set only once the file exists, so the destructor removes nothing that Open did not create.
    temp_ = name.data();
    // mkstemp has already made the file, so no create flag is needed; SQLite takes an empty file
    // as a new database.
    if (sqlite3_open_v2(temp_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return Fail(Message());
    // The file is renamed into place only when whole, so no journal is needed to protect it.
    if (!Run("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;") || !Run(CreateTable()) || !Run("BEGIN"))
      return false;
    return sqlite3_prepare_v2(db_, Insert().c_str(), -1, &insert_, nullptr) == SQLITE_OK || Fail(Message());
  }

  bool Add(const EventRecord& record) {
    if (!error_.empty()) return false;
    // A statement that has been stepped must be reset before it accepts new bindings.
    sqlite3_reset(insert_);
    // SQLite counts placeholders from 1.
    int index = 1;
    BindText(index++, record.time);
    BindText(index++, record.session);
    BindText(index++, record.name);
    for (const ParamColumn& column : kParamColumns) BindParam(index++, ParamValue(record.params, column));
    // After the loop `index` is the last placeholder. Invalid UTF-8 is replaced, where the default
    // dump would throw.
    BindText(index, record.params.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (sqlite3_step(insert_) != SQLITE_DONE) return Fail(Message());
    return true;
  }

  // Commits and moves the database to `database`; it must still not exist.
  bool Finish(const fs::path& database) {
    if (!error_.empty()) return false;
    if (!Run("COMMIT")) return false;
    sqlite3_finalize(insert_);
    // Cleared so that the destructor does not finalize it a second time.
    insert_ = nullptr;
    if (sqlite3_close(db_) != SQLITE_OK) return Fail(Message());
    db_ = nullptr;
    std::error_code ec;
    if (fs::exists(database, ec)) return Fail("it was made while the export ran");
    fs::rename(temp_, database, ec);
    if (ec) return Fail(ec.message());
    // The file now has its final name; the destructor has nothing left to remove.
    temp_.clear();
    return true;
  }

  const std::string& error() const { return error_; }

 private:
  bool Run(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    const std::string text = message ? message : "unknown error";
    // The message belongs to SQLite's allocator, so it is copied before being freed here.
    sqlite3_free(message);
    return Fail(text);
  }
  void BindText(int index, const std::string& text) {
    sqlite3_bind_text(insert_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindParam(int index, const std::optional<Json>& value) {
    // The order matters: is_number_integer is also true for unsigned values, so those above
    // LLONG_MAX are caught first. 9223372036854775808 is one too many for int64 and is stored as a
    // double.
    if (!value) sqlite3_bind_null(insert_, index);
    else if (value->is_boolean()) sqlite3_bind_int(insert_, index, value->get<bool>() ? 1 : 0);
    else if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX))
      sqlite3_bind_double(insert_, index, value->get<double>());
    else if (value->is_number_integer()) sqlite3_bind_int64(insert_, index, value->get<std::int64_t>());
    else if (value->is_number()) sqlite3_bind_double(insert_, index, value->get<double>());
    else BindText(index, value->get<std::string>());
  }
  std::string Message() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }
  // Keeps the first message, the cause, over later ones. Returns false so that callers can write
  // `return Fail(...)`.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = message;
    return false;
  }

  fs::path temp_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string error_;
};

}  // namespace

int ExportSqlite(const fs::path& profile_folder, const fs::path& database, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // exists follows links, so a dangling link would look free; is_symlink catches it.
  if (fs::exists(database, ec) || fs::is_symlink(database, ec)) {
    err << "cannot write " << database.string() << ": it exists; name a new file\n";
    return 1;
  }
  Export exporting;
  long long written = 0;
  EventLogReading reading;
  if (exporting.Open(database)) {
    reading = ReadEventLog(profile_folder, [&](const EventRecord& record) {
      if (exporting.Add(record)) ++written;
    });
    // The result is not needed, because a failure is kept in error(). With no folder the temporary
    // file is dropped by the destructor.
    if (!reading.folder_missing) exporting.Finish(database);
  }
  int status = ReportReading(reading, profile_folder, err);
  if (reading.folder_missing) return 1;
  if (!exporting.error().empty()) {
    err << "cannot write " << database.string() << ": " << exporting.error() << "\n";
    return 1;
  }
  out << "wrote " << written << " event(s) to " << database.string() << "\n";
  return status;
}

}  // namespace analytics
