#pragma once
// Shared pieces of the preference-store tests: a scratch profile folder, a log that is kept,
// and file-system seams that fail, skip fsyncs or stop dead at a chosen call.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/file_ops.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/profile_format.h"
#include "platform/prefs/record_codec.h"
#include "support/temp_folder.h"

namespace prefs_test {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

// The shared scratch folder, with a look at what the store left in it.
class TempFolder : public test_support::TempFolder {
 public:
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> DamagedFiles() const {
    std::vector<std::string> names;
    for (const auto& n : FileNames())
      if (n.find(".damaged-") != std::string::npos) names.push_back(n);
    return names;
  }
};

// Every line a store logged; stores log from the main thread only.
struct LogLines {
  std::vector<std::string> lines;
  prefs::LogSink Sink() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
};

// Skips fsync, for tests about content rather than power loss; keeps them fast.
class NoSyncFileOps : public prefs::FileOps {
 public:
  int Fsync(int) override { return 0; }
};

// Counts calls; the k-th Write or Fsync after arming fails with the given error.
class FailingFileOps : public prefs::FileOps {
 public:
  enum class Target { Write, Fsync };
  void FailNth(Target target, int n, int error) {
    target_ = target;
    countdown_ = n;
    error_ = error;
    failing_ = false;
  }
  // Every later call of the target fails too, as a full disk keeps failing.
  void Heal() { countdown_ = -1, failing_ = false; }

  long Write(int fd, const void* data, std::size_t size) override {
    if (Hit(Target::Write)) return -error_;
    return prefs::FileOps::Write(fd, data, size);
  }
  int Fsync(int) override {
    if (Hit(Target::Fsync)) return -error_;
    return 0;  // content, not power loss, is what these tests look at
  }

 private:
  bool Hit(Target target) {
    std::lock_guard lock(mutex_);
    if (target != target_ || countdown_ < 0) return false;
    if (failing_) return true;
    if (--countdown_ == 0) failing_ = true;
    return failing_;
  }
  std::mutex mutex_;
  Target target_ = Target::Write;
  int countdown_ = -1;
  int error_ = 0;
  bool failing_ = false;
};

// After `StopAfter(k)`, the first k calls happen and every later one is silently dropped, as if
// the process had been killed there: what reached the kernel stays, nothing else happens.
class StoppingFileOps : public prefs::FileOps {
 public:
  void StopAfter(int calls) { remaining_ = calls; }
  bool stopped() const { return remaining_ == 0; }

  int Open(const std::string& path, int flags, int mode) override {
    if (Drop()) return kFakeFd;
    return prefs::FileOps::Open(path, flags, mode);
  }
  long Write(int fd, const void* data, std::size_t size) override {
    if (fd == kFakeFd || Drop()) return static_cast<long>(size);
    return prefs::FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    if (fd == kFakeFd || Drop()) return 0;
    return 0;
  }
  int Close(int fd) override {
    if (fd == kFakeFd) return 0;
    // Closing a real descriptor is not a file-system step; the kernel does it at a kill too.
    return prefs::FileOps::Close(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (Drop()) return 0;
    return prefs::FileOps::Rename(from, to);
  }
  int Link(const std::string& from, const std::string& to) override {
    if (Drop()) return 0;
    return prefs::FileOps::Link(from, to);
  }
  int Unlink(const std::string& path) override {
    if (Drop()) return 0;
    return prefs::FileOps::Unlink(path);
  }

 private:
  static constexpr int kFakeFd = 1 << 20;
  bool Drop() {
    if (remaining_ < 0) return false;
    if (remaining_ == 0) return true;
    --remaining_;
    return false;
  }
  std::atomic<int> remaining_{-1};
};

inline prefs::OpenOptions Options(std::shared_ptr<prefs::FileOps> ops, std::size_t compact_bytes = 64 * 1024) {
  prefs::OpenOptions o;
  o.file_ops = std::move(ops);
  o.background_sync = false;
  o.compact_journal_bytes = compact_bytes;
  return o;
}

inline std::unique_ptr<prefs::PrefStore> OpenWriter(const fs::path& folder, LogLines* log = nullptr,
                                                    const prefs::OpenOptions& options = Options(std::make_shared<NoSyncFileOps>())) {
  std::string error;
  auto store = prefs::PrefStore::Open(folder, prefs::Access::ReadWrite, log ? log->Sink() : prefs::LogSink{}, &error, options);
  if (!store) throw std::runtime_error("open failed: " + error);
  return store;
}

inline prefs::ValueMap Reopen(const fs::path& folder, LogLines* log = nullptr) {
  return OpenWriter(folder, log)->Entries();
}

// prefix + decimal index, built without operator+ (g++ 12 warns wrongly on that at -O3).
inline std::string KeyName(std::string_view prefix, std::size_t i) {
  std::string name(prefix);
  name += std::to_string(i);
  return name;
}

// Values compared by bits, so NaN payloads and -0.0 count.
inline bool SameMaps(const prefs::ValueMap& a, const prefs::ValueMap& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
    if (ia->first != ib->first || !prefs::SameValue(ia->second, ib->second)) return false;
  return true;
}

// "key=int:5 key=float-bits:0x3f800000 ...", for failure messages.
inline std::string Describe(const prefs::ValueMap& values) {
  std::string out;
  char hex[16];
  for (const auto& [key, value] : values) {
    out += key + "=";
    if (const auto* i = std::get_if<std::int32_t>(&value)) out += "int:" + std::to_string(*i) + " ";
    else {
      std::snprintf(hex, sizeof hex, "%08x", prefs::FloatBits(std::get<float>(value)));
      out += std::string("float-bits:0x") + hex + " ";
    }
  }
  return out;
}

// A one-key journal of about `megabytes`, as a killed game that wrote one value millions of times
// leaves it, written straight from the codec (the store would take minutes).
inline void WriteOneKeyJournal(const fs::path& folder, std::uint64_t megabytes) {
  std::ofstream out(folder / prefs::kJournalFile, std::ios::binary);
  std::string chunk = prefs::EncodeJournalHeader(0);
  std::uint64_t written = 0, number = 1;
  while (written < megabytes << 20) {
    while (chunk.size() < (1u << 20)) {
      const std::size_t in_page = (written + chunk.size()) % prefs::kJournalPageBytes;
      if (in_page + prefs::kRecordOverhead + 4 > prefs::kJournalPageBytes) chunk.append(prefs::kJournalPageBytes - in_page, '\0');
      prefs::AppendRecord(chunk, "Cash", static_cast<std::int32_t>(number), number);
      ++number;
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    written += chunk.size();
    chunk.clear();
  }
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 when it is not there.
inline long ProcStatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return -1;
}

}  // namespace prefs_test
