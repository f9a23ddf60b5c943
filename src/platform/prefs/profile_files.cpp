/*
 * Presents a profile's files to the loader in one form, whether they lie in a folder or in memory
 * buffers, and sorts their names by role. Both kinds of Open return a stream that owns what it
 * reads from: a descriptor or a copy of the bytes. ListProfile and DamagedCopies work on names
 * alone and open nothing.
 */
#include "platform/prefs/profile_files.h"

#include <algorithm>
#include <charconv>

#include "platform/prefs/profile_format.h"

namespace prefs {
namespace {

// A file source that closes its descriptor with it.
class OwnedFileSource final : public ByteSource {
 public:
  OwnedFileSource(FileOps& ops, int fd, std::uint64_t size) : ops_(ops), fd_(fd), source_(ops, fd, size) {}
  ~OwnedFileSource() override { ops_.Close(fd_); }
  long Read(char* data, std::size_t size) override { return source_.Read(data, size); }

 private:
  // Must outlive this source, because the destructor closes the descriptor through it.
  FileOps& ops_;
  int fd_;
  FileSource source_;
};

// Owns a copy of its bytes, so the files may change while it is read.
class OwnedMemorySource final : public ByteSource {
 public:
  explicit OwnedMemorySource(std::string bytes) : bytes_(std::move(bytes)), source_(bytes_) {}
  long Read(char* data, std::size_t size) override { return source_.Read(data, size); }

 private:
  // Declared before `source_`, which is built from it: members are initialised in declaration
  // order, so swapping the two would read a string that doesn't exist yet.
  std::string bytes_;
  MemorySource source_;
};

}  // namespace

std::vector<std::string> FolderFiles::Names() {
  std::vector<std::string> names;
  ops_.List(folder_, &names);
  return names;
}

// `*size` is written only when a stream is returned; after nullptr it keeps its old value.
std::unique_ptr<ByteSource> FolderFiles::Open(const std::string& name, std::uint64_t* size, std::string* problem) {
  problem->clear();
  OpenedFile file = OpenProfileFile(ops_, folder_ + "/" + name);
  if (file.fd < 0) {
    *problem = file.problem;
    return nullptr;
  }
  *size = file.size;
  return std::make_unique<OwnedFileSource>(ops_, file.fd, file.size);
}

std::vector<std::string> MemoryFiles::Names() {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  return names;
}

std::unique_ptr<ByteSource> MemoryFiles::Open(const std::string& name, std::uint64_t* size, std::string* problem) {
  problem->clear();
  const auto it = files.find(name);
  if (it == files.end()) return nullptr;
  *size = it->second.size();
  return std::make_unique<OwnedMemorySource>(it->second);
}

// Names that fit no role, such as the lock file or a damaged copy, are left out.
// "prefs.journal.gen-7" becomes older_journals[7].
ProfileListing ListProfile(const std::vector<std::string>& names) {
  ProfileListing listing;
  for (const auto& name : names) {
    if (name == kSnapshotFile) listing.snapshot = true;
    else if (name == kJournalFile) listing.journal = true;
    else if (name == kSpareJournalFile) listing.spare_journal = true;
    else if (const auto n = GenerationOf(kSnapshotFile, name)) listing.older_snapshots[*n] = name;
    else if (const auto j = GenerationOf(kJournalFile, name)) listing.older_journals[*j] = name;
    else if (name.starts_with("prefs.") && name.ends_with(kTempSuffix)) listing.temporaries.push_back(name);
  }
  return listing;
}

std::vector<std::uint64_t> DamagedCopies(const std::vector<std::string>& names, std::string_view file) {
  std::vector<std::uint64_t> numbers;
  for (const auto& name : names) {
    // starts_with comes first because it proves the name is at least as long as `file`, which
    // keeps compare's position in range. The infix must follow directly, so
    // "prefs.journal.gen-7.damaged-1" isn't taken for a copy of "prefs.journal".
    if (!name.starts_with(file) || name.compare(file.size(), kDamagedInfix.size(), kDamagedInfix) != 0) continue;
    const std::string_view digits = std::string_view(name).substr(file.size() + kDamagedInfix.size());
    std::uint64_t n = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The rest of the name must be one number that fits 64 bits: "3x" stops at the x and is
    // skipped. Leading zeros pass here, so "03" counts as 3.
    if (!digits.empty() && r.ec == std::errc() && r.ptr == digits.data() + digits.size()) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace prefs
