/*
 * Carries out one profile command and turns its outcome into an exit status. RunPrefsTool picks a
 * handler by the first argument and the argument count. Commands that read entries get them from a
 * read-only store. Commands that write parse their input first and open the store read-write only
 * if it holds up, so bad input ends before the profile is opened. They close the store before
 * reporting success, because a save can still fail then. The check skips the store and goes to the
 * profile's files directly.
 */
#include "platform/prefs/prefs_tool.h"

#include <fcntl.h>

#include <memory>

#include "platform/prefs/disk_pref_store.h"
#include "platform/prefs/file_ops.h"
#include "platform/prefs/profile_check.h"
#include "platform/prefs/profile_json.h"
#include "platform/prefs/record_codec.h"

namespace prefs {
namespace {

constexpr std::string_view kUsage =
    "usage: strikeline prefs [--profile DIR]                      list every key\n"
    "       strikeline prefs [--profile DIR] get KEY              show one key\n"
    "       strikeline prefs [--profile DIR] set KEY int|float VALUE\n"
    "       strikeline prefs [--profile DIR] check                report damage and what a launch loads\n"
    "       strikeline prefs [--profile DIR] export FILE          write the profile as JSON\n"
    "       strikeline prefs [--profile DIR] import FILE          replace the profile with a JSON export\n";

// The sink keeps a reference to `err`, so the stream must outlive each copy of it.
LogSink ToStream(std::ostream& err) {
  return [&err](const std::string& line) { err << line << '\n'; };
}

// Null means the reason is already on `err`, so the caller only has to return 1.
std::unique_ptr<PrefStore> OpenReader(const std::filesystem::path& folder, std::ostream& err) {
  std::string error;
  auto store = PrefStore::Open(folder, Access::ReadOnly, ToStream(err), &error);
  if (!store) err << error << '\n';
  return store;
}

// The store closed, and a final save that failed said: the tool's last word.
int Closed(PrefStore& store, std::ostream& err) {
  if (auto failure = store.Close()) {
    err << "progress can't be saved: " << *failure << '\n';
    return 1;
  }
  return 0;
}

int List(const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  auto store = OpenReader(folder, err);
  if (!store) return 1;
  for (const auto& [key, value] : store->Entries()) out << key << ' ' << FormatValue(value) << '\n';
  return 0;
}

int Get(const std::filesystem::path& folder, const std::string& key, std::ostream& out, std::ostream& err) {
  auto store = OpenReader(folder, err);
  if (!store) return 1;
  // Kept in a local so that `it` and `end()` belong to the same map.
  const auto entries = store->Entries();
  const auto it = entries.find(key);
  if (it == entries.end()) {
    err << "no key \"" << key << "\" in the profile in " << folder.string() << '\n';
    return 1;
  }
  out << FormatValue(it->second) << '\n';
  return 0;
}

// An unknown type is bad usage and gives 2; text that doesn't parse as the named type gives 1.
// Either way no store has been opened yet, so the mistake is reported even while the game holds
// the profile lock.
int Set(const std::filesystem::path& folder, const std::string& key, const std::string& type,
        const std::string& text, std::ostream& out, std::ostream& err) {
  Value value;
  if (type == "int") {
    const auto v = ParseInt(text);
    if (!v) {
      err << "not a 32-bit integer: \"" << text << "\"\n";
      return 1;
    }
    value = *v;
  } else if (type == "float") {
    const auto v = ParseFloat(text);
    if (!v) {
      err << "not a 32-bit float: \"" << text << "\" (write e.g. 0.5, -1e3, inf or nan(0x7fc00000))\n";
      return 1;
    }
    value = *v;
  } else {
    err << "unknown type \"" << type << "\": use int or float\n" << kUsage;
    return 2;
  }
  std::string error;
  auto store = PrefStore::Open(folder, Access::ReadWrite, ToStream(err), &error);
  if (!store) {
    err << error << '\n';
    return 1;
  }
  // `value` was set to one of two types above, so when it isn't an int, std::get finds a float and
  // can't throw.
  if (const auto* i = std::get_if<std::int32_t>(&value)) store->SetInt(key, *i);
  else store->SetFloat(key, std::get<float>(value));
  // The result line waits for the close, so a value that was taken but not saved isn't reported as
  // set.
  if (const int status = Closed(*store, err); status != 0) return status;
  out << key << ' ' << FormatValue(value) << '\n';
  return 0;
}

int Check(const std::filesystem::path& folder, std::ostream& out) {
  return CheckProfile(*FileOps::System(), folder, out) ? 0 : 1;
}

int Export(const std::filesystem::path& folder, const std::string& file, std::ostream& out, std::ostream& err) {
  auto store = OpenReader(folder, err);
  if (!store) return 1;
  const std::string text = ProfileToJson(store->Entries());
  // Through a temporary file, so an export that fails part-way leaves no half file under the name.
  FileOps& ops = *FileOps::System();
  const std::string tmp = file + ".tmp";
  // O_TRUNC clears what an earlier export may have left under the temporary name.
  const int fd = ops.Open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // `rc` carries the first failure: a negative result from opening, then that of writing, syncing
  // or renaming. Each step runs only while it is 0, so a half-written temporary isn't renamed over
  // `file`.
  int rc = fd < 0 ? fd : WriteAll(ops, fd, text.data(), text.size());
  if (fd >= 0) {
    // Synced before the rename, so that after a crash the final name isn't left on contents that
    // didn't reach the disk.
    if (rc == 0) rc = ops.Fsync(fd);
    ops.Close(fd);
  }
  if (rc == 0) rc = ops.Rename(tmp, file);
  if (rc != 0) {
    // Without a descriptor this run has no temporary of its own to remove.
    if (fd >= 0) ops.Unlink(tmp);
    err << "cannot write " << file << ": " << ErrorText(rc) << '\n';
    return 1;
  }
  out << "exported " << store->Entries().size() << " keys to " << file << '\n';
  return 0;
}

int Import(const std::filesystem::path& folder, const std::string& file, std::ostream& out, std::ostream& err) {
  FileOps& ops = *FileOps::System();
  OpenedFile opened = OpenProfileFile(ops, file);
  if (opened.fd < 0) {
    err << "cannot read " << file << ": " << (opened.missing ? std::string("no such file") : opened.problem) << '\n';
    return 1;
  }
  // The buffer takes the size found at opening: bytes added later aren't read, and if the file
  // shrank the text is cut to `got` below.
  std::string text(static_cast<std::size_t>(opened.size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const long n = ops.Read(opened.fd, text.data() + got, text.size() - got);
    // End of file and a read error both stop here. An object cut off before its closing brace
    // isn't valid JSON, so the parser refuses it.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ops.Close(opened.fd);
  text.resize(got);
  std::string error;
  const auto values = ProfileFromJson(text, &error);
  if (!values) {
    err << file << ": " << error << "; the profile is left as it was\n";
    return 1;
  }
  std::string open_error;
  auto store = PrefStore::Open(folder, Access::ReadWrite, ToStream(err), &open_error);
  if (!store) {
    err << open_error << '\n';
    return 1;
  }
  auto* disk = dynamic_cast<DiskPrefStore*>(store.get());
  if (!disk) return 1;
  if (auto failure = disk->Replace(*values)) {
    err << "cannot import " << file << ": " << *failure << "; the profile is left as it was\n";
    return 1;
  }
  if (const int status = Closed(*store, err); status != 0) return status;
  out << "imported " << values->size() << " keys from " << file << '\n';
  return 0;
}

}  // namespace

int RunPrefsTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err) {
  // The count is part of each match: `get` without KEY is one argument, fits no line and ends in
  // the usage text with status 2.
  if (args.empty()) return List(folder, out, err);
  if (args[0] == "get" && args.size() == 2) return Get(folder, args[1], out, err);
  if (args[0] == "set" && args.size() == 4) return Set(folder, args[1], args[2], args[3], out, err);
  if (args[0] == "check" && args.size() == 1) return Check(folder, out);
  if (args[0] == "export" && args.size() == 2) return Export(folder, args[1], out, err);
  if (args[0] == "import" && args.size() == 2) return Import(folder, args[1], out, err);
  err << kUsage;
  return 2;
}

}  // namespace prefs
