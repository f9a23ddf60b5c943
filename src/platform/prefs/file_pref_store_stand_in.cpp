// A stand-in for the durable store so the application and its tests can run before the real
// one is merged. Its definition of PrefStore::Open is weak: the real store's definition takes
// its place at link time, and this file can then be deleted.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/prefs/pref_store.h"

namespace prefs {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Keeps the profile in a map, loads it whole from one JSON file and writes it whole at each Sync.
// A lock_fd of -1 marks a read-only store; otherwise the store owns the descriptor, and with it
// the profile lock, until it is destroyed.
class StandInFileStore final : public PrefStore {
 public:
  StandInFileStore(fs::path file, int lock_fd) : file_(std::move(file)), lock_fd_(lock_fd) {}
  ~StandInFileStore() override {
    if (lock_fd_ < 0) return;
    // Saved while the lock is still held, so no other store can take the lock before the write is
    // over. After a failed Load nothing is written, which keeps the file that could not be parsed.
    if (loaded_) Sync();
    close(lock_fd_);
  }

  bool Load(std::string* error) {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return loaded_ = true;  // a new profile
    // With exceptions off, a syntax error gives a discarded value, which is not an object, so the
    // next check catches it too.
    const Json doc = Json::parse(in, nullptr, false);
    if (!doc.is_object()) {
      *error = file_.string() + " is not a preference file";
      return false;
    }
    for (const auto& [key, value] : doc.items()) {
      if (!value.is_object()) continue;
      // Each entry names its type, as in {"int": 3} or {"float": 0.5}, so a float of 2.0 is still
      // a float after a reload.
      if (value.contains("int") && value["int"].is_number_integer()) values_[key] = value["int"].get<std::int32_t>();
      else if (value.contains("float") && value["float"].is_number()) values_[key] = value["float"].get<float>();
    }
    return loaded_ = true;
  }

  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
    auto it = values_.find(key);
    // A value of the other type counts as absent and is not converted: after SetFloat stores 0.5,
    // GetInt on that key returns its fallback.
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
  }
  void SetInt(std::string_view key, std::int32_t value) override { Put(key, value); }
  float GetFloat(std::string_view key, float fallback) const override {
    auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
  }
  void SetFloat(std::string_view key, float value) override { Put(key, value); }

  void Sync() override {
    if (lock_fd_ < 0 || !loaded_) return;  // read-only, or a file it could not read
    Json doc = Json::object();
    for (const auto& [key, value] : values_) {
      if (const auto* i = std::get_if<std::int32_t>(&value)) doc[key] = {{"int", *i}};
      else doc[key] = {{"float", std::get<float>(value)}};
    }
    const fs::path temp = file_.string() + ".new";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      // Text that is not valid UTF-8 gets replacement characters; with the default handler dump
      // would throw.
      out << doc.dump(1, ' ', false, Json::error_handler_t::replace) << '\n';
      if (!out) return;
    }
    std::error_code ec;
    fs::rename(temp, file_, ec);
  }

  std::map<std::string, Value, std::less<>> Entries() const override { return values_; }

 private:
  void Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), value);
    else it->second = value;
  }

  fs::path file_;
  int lock_fd_;
  bool loaded_ = false;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

__attribute__((weak)) std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& folder, Access access, LogSink,
                                                                  std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  int lock_fd = -1;
  // A read-only open takes no lock, so it works while another process holds the profile.
  if (access == Access::ReadWrite) {
    const fs::path lock = folder / "profile.lock";
    lock_fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_fd < 0) {
      *error = "cannot open " + lock.string();
      return nullptr;
    }
    if (flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
      close(lock_fd);
      *error = "it is in use by another process";
      return nullptr;
    }
  }
  auto store = std::make_unique<StandInFileStore>(folder / "prefs.json", lock_fd);
  // On failure the store is destroyed on return, and its destructor closes the descriptor and so
  // frees the lock.
  if (!store->Load(error)) return nullptr;
  return store;
}

}  // namespace prefs
