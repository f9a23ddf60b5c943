#pragma once
// Reads the records of one profile file in order, streamed through a buffer of bounded size, so
// a journal of any length costs the same memory to read.
//
// A record that fails its check is skipped: the scanner looks for the next record marker that
// starts a record passing its own check and goes on from there, as log readers resynchronise after
// damage. Records of the first format carry no marker, so there the first bad record ends the read.
// A file that ends inside a well-formed record has a torn tail: the records before it are the
// exact complete prefix. In a journal, zeros from the end of a record up to the next page boundary
// are the filler kJournalPageBytes describes, not damage.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/file_ops.h"
#include "platform/prefs/record_codec.h"

namespace prefs {

// The bytes of one file, read front to back.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` more bytes: the count, 0 at the end, a negative errno value on failure.
  virtual long Read(char* data, std::size_t size) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  long Read(char* data, std::size_t size) override;

 private:
  std::string_view bytes_;
};

// At most `size` bytes of an open file: what it held when it was opened, even if it grows.
class FileSource final : public ByteSource {
 public:
  FileSource(FileOps& ops, int fd, std::uint64_t size) : ops_(ops), fd_(fd), left_(size) {}
  long Read(char* data, std::size_t size) override;

 private:
  FileOps& ops_;
  int fd_;
  std::uint64_t left_;
};

// What a scan met besides good records.
struct ScanDamage {
  std::size_t records = 0;         // good records read
  std::size_t stretches = 0;       // runs of bytes skipped between good records
  std::uint64_t skipped_bytes = 0;
  std::uint64_t first_at = 0;      // file offset of the first skipped byte
  bool torn = false;               // the file ends inside a record
  std::uint64_t torn_at = 0;
  std::uint64_t torn_bytes = 0;
  int read_error = 0;              // negative errno: the file could not be read to its end

  bool Clean() const { return stretches == 0 && !torn && read_error == 0; }
  // "ends inside a record at byte 412 (9 bytes dropped)", "a record at byte 80 failed its check
  // (43 bytes skipped)"; empty when clean.
  std::string Describe() const;
};

class RecordScanner {
 public:
  enum class Format { Current, Journal, Legacy };

  // `offset`: where in the file the source starts (after the header), for the offsets reported.
  RecordScanner(ByteSource& source, std::uint64_t offset, Format format, bool verify_checksums);

  // The next good record; its key stays valid until the next call. False at the end.
  bool Next(DecodedRecord* out);
  // Reads up to `size` raw bytes at the current place (a trailer after the records).
  std::string TakeBytes(std::size_t size);
  const ScanDamage& damage() const { return damage_; }

 private:
  std::size_t Fill(std::size_t want);
  DecodeStatus DecodeHere(DecodedRecord* out);
  // At a page's filler: skips it. False when the bytes here are not one.
  bool SkipFiller();
  // The record here is bad: skips to the next good one. False when none is left.
  bool Resynchronise(bool incomplete);

  ByteSource& source_;
  Format format_;
  bool verify_;
  std::string buffer_;
  std::size_t begin_ = 0, end_ = 0;
  std::uint64_t base_;  // file offset of buffer_[0]
  bool at_end_ = false;
  ScanDamage damage_;
};

}  // namespace prefs
