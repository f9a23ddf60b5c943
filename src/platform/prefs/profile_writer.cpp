/*
 * Replaces the snapshot, deletes the files it makes needless and copies damaged files aside. New
 * content goes to a temporary file, is fsynced and then renamed, so a stop part-way does not leave
 * a half-written file under a name the loader reads. KeepDamagedCopies has to run before
 * PublishSnapshot, whose rename takes away the damaged original. Both return nullopt on success
 * and a message otherwise.
 */
#include "platform/prefs/profile_writer.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "platform/prefs/profile_files.h"

namespace prefs {
namespace {

std::string PathIn(const std::string& folder, std::string_view name) {
  std::string path = folder;
  path += '/';
  path += name;
  return path;
}

std::string Failed(const std::string& what, int rc) { return "cannot " + what + ": " + ErrorText(rc); }

}  // namespace

std::optional<std::string> PublishSnapshot(FileOps& ops, const std::string& folder, const SnapshotPlan& plan,
                                           const ProfileTable& table) {
  const std::string current = PathIn(folder, kSnapshotFile);
  const std::string tmp = current + std::string(kTempSuffix);
  const int fd = ops.Open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return Failed("create " + tmp, fd);
  int rc = 0;
  EncodeSnapshotTo(plan.header, table, [&](std::string_view chunk) {
    rc = WriteAll(ops, fd, chunk.data(), chunk.size());
    return rc == 0;
  });
  // Before the rename: otherwise a power cut could leave the real name on data that never reached
  // the disk.
  if (rc == 0) rc = ops.Fsync(fd);
  ops.Close(fd);
  if (rc != 0) {
    ops.Unlink(tmp);
    return Failed("write " + tmp, rc);
  }

  if (plan.keep_current && plan.current_generation < plan.header.generation) {
    // A second name for the snapshot being replaced, so there is never a moment without one in use.
    const std::string kept = PathIn(folder, GenerationName(kSnapshotFile, plan.current_generation));
    // Link fails if the name is taken, so a leftover from an earlier try is removed first.
    ops.Unlink(kept);
    if (ops.Link(current, kept) != 0) ops.Rename(current, kept);  // a file system without hard links
  }
  if (const int r = ops.Rename(tmp, current); r != 0) return Failed("replace " + current, r);
  if (const int r = FsyncFolder(ops, folder); r != 0) return Failed("fsync the folder " + folder, r);
  // Old files go only after the folder is synced, when the new snapshot's name is sure to last.
  RetireOldFiles(ops, folder, plan.header.generation, plan.header.floor);
  return std::nullopt;
}

void RetireOldFiles(FileOps& ops, const std::string& folder, std::uint64_t generation, std::uint64_t floor) {
  std::vector<std::string> names;
  // Without a list nothing is deleted; the next publish goes over the folder again.
  if (ops.List(folder, &names) != 0) return;
  const ProfileListing listing = ListProfile(names);
  std::vector<std::uint64_t> kept;
  for (auto it = listing.older_snapshots.rbegin(); it != listing.older_snapshots.rend(); ++it) {
    const bool keep = it->first < generation && it->first >= floor && kept.size() < kOlderGenerationsKept;
    if (keep) kept.push_back(it->first);
    else ops.Unlink(PathIn(folder, it->second));
  }
  // Until two older generations exist, the journals from the first on are the way back.
  const std::uint64_t oldest = kept.size() == kOlderGenerationsKept ? kept.back() : floor;
  for (const auto& [number, name] : listing.older_journals) {
    if (number < oldest) ops.Unlink(PathIn(folder, name));
  }
}

std::optional<std::string> KeepDamagedCopies(FileOps& ops, const std::string& folder,
                                             const std::vector<DamagedFile>& files, std::vector<std::string>* lines) {
  if (files.empty()) return std::nullopt;
  for (const DamagedFile& file : files) {
    std::vector<std::string> names;
    ops.List(folder, &names);
    std::vector<std::uint64_t> copies = DamagedCopies(names, file.logical);
    // One past the highest copy there, so copies 2 and 3 lead to 4 and no existing copy is
    // overwritten.
    const std::uint64_t n = copies.empty() ? 1 : copies.back() + 1;
    const std::string from = PathIn(folder, file.name);
    const std::string shown = PathIn(folder, file.logical);
    std::string to = shown;
    to += kDamagedInfix;
    to += std::to_string(n);
    const std::string tmp = shown + ".damaged" + std::string(kTempSuffix);
    auto fail = [&](int rc) { return Failed("set aside damaged " + shown + " as " + to, rc); };

    // Through a temporary file, so a stop part-way never leaves a half copy under the kept name;
    // the original stays until a new snapshot replaces it.
    OpenedFile source = OpenProfileFile(ops, from);
    // OpenProfileFile's result is reduced to missing or not, so any other failure is shown as an
    // I/O error.
    if (source.fd < 0) return fail(source.missing ? -ENOENT : -EIO);
    const int out = ops.Open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) {
      ops.Close(source.fd);
      return fail(out);
    }
    int rc = 0;
    std::string chunk(std::size_t{1} << 16, '\0');
    for (std::uint64_t left = source.size; rc == 0 && left > 0;) {
      const long got = ops.Read(source.fd, chunk.data(), static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), left)));
      if (got <= 0) {
        // A file that ends before its stated size counts as an error, so a short copy is not kept
        // as if it were whole.
        rc = got < 0 ? static_cast<int>(got) : -EIO;
        break;
      }
      rc = WriteAll(ops, out, chunk.data(), static_cast<std::size_t>(got));
      left -= static_cast<std::uint64_t>(got);
    }
    ops.Close(source.fd);
    if (rc == 0) rc = ops.Fsync(out);
    ops.Close(out);
    if (rc == 0) rc = ops.Rename(tmp, to);
    if (rc != 0) {
      ops.Unlink(tmp);
      return fail(rc);
    }
    lines->push_back("prefs: set aside damaged " + shown + " as " + to + ": " + file.detail);
    copies.push_back(n);
    // The lowest number is the oldest copy; it goes only after the new one has its final name.
    while (copies.size() > kDamagedCopiesKept) {
      std::string oldest = shown;
      oldest += kDamagedInfix;
      oldest += std::to_string(copies.front());
      ops.Unlink(oldest);
      copies.erase(copies.begin());
    }
  }
  // One sync covers the renames and deletions of all the files above.
  if (const int rc = FsyncFolder(ops, folder); rc != 0) return Failed("fsync the folder " + folder, rc);
  return std::nullopt;
}

}  // namespace prefs
