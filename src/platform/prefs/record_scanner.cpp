/*
 * Streams the bytes of a source through one buffer and hands out the records found in them, noting
 * in damage_ what had to be passed over. The unread bytes are those from begin_ to end_, and base_
 * + begin_ is their place in the file. Next tops up the buffer with Fill, passes a journal's page
 * filler, decodes one record and, when that fails, has Resynchronise find the next good one. Fill
 * may move the buffer's contents, so pointers and key views into it do not outlast the next call.
 */
#include "platform/prefs/record_scanner.h"

#include <algorithm>
#include <cstring>

namespace prefs {
namespace {

// The buffer's size while records are small; it grows only to hold a longer record.
constexpr std::size_t kBufferBytes = std::size_t{64} << 10;

}  // namespace

long MemorySource::Read(char* data, std::size_t size) {
  const std::size_t n = std::min(size, bytes_.size());
  std::memcpy(data, bytes_.data(), n);
  bytes_.remove_prefix(n);
  return static_cast<long>(n);
}

long FileSource::Read(char* data, std::size_t size) {
  // left_ counts down to 0 and then ends the read without touching the file; a failed read leaves
  // it as it was.
  if (left_ == 0) return 0;
  const long n = ops_.Read(fd_, data, static_cast<std::size_t>(std::min<std::uint64_t>(size, left_)));
  if (n > 0) left_ -= static_cast<std::uint64_t>(n);
  return n;
}

std::string ScanDamage::Describe() const {
  std::string out;
  if (stretches == 1) {
    out = "a record at byte " + std::to_string(first_at) + " failed its check (" + std::to_string(skipped_bytes) +
          " bytes skipped)";
  } else if (stretches > 1) {
    out = std::to_string(stretches) + " damaged stretches skipped (" + std::to_string(skipped_bytes) +
          " bytes, the first at byte " + std::to_string(first_at) + ")";
  }
  if (torn) {
    if (!out.empty()) out += "; ";
    out += "ends inside a record at byte " + std::to_string(torn_at) + " (" + std::to_string(torn_bytes) +
           " bytes dropped)";
  }
  if (read_error != 0) {
    if (!out.empty()) out += "; ";
    out += "cannot be read to its end: " + ErrorText(read_error);
  }
  return out;
}

RecordScanner::RecordScanner(ByteSource& source, std::uint64_t offset, Format format, bool verify_checksums)
    : source_(source), format_(format), verify_(verify_checksums), base_(offset) {}

// Returns how many unread bytes there are, which may be more than want, and fewer only once the
// source has ended or failed. Both 0 and an error set at_end_, so the source is not read again.
std::size_t RecordScanner::Fill(std::size_t want) {
  if (end_ - begin_ >= want || at_end_) return end_ - begin_;
  // What is left unread moves to the front: less than a record, so the copy is small.
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  base_ += begin_;
  end_ -= begin_;
  begin_ = 0;
  // The longest record takes 23 + 65535 = 65558 bytes, 22 more than the usual buffer, so such a
  // one makes it grow.
  if (buffer_.size() < std::max(want, kBufferBytes)) buffer_.resize(std::max(want, kBufferBytes));
  while (end_ < want && !at_end_) {
    const long n = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) damage_.read_error = static_cast<int>(n);
    if (n <= 0) at_end_ = true;
    else end_ += static_cast<std::size_t>(n);
  }
  return end_ - begin_;
}

DecodeStatus RecordScanner::DecodeHere(DecodedRecord* out) {
  const bool legacy = format_ == Format::Legacy;
  auto decode = [&] {
    const std::string_view bytes(buffer_.data() + begin_, end_ - begin_);
    return legacy ? DecodeLegacyRecord(bytes, verify_, out) : DecodeRecord(bytes, verify_, out);
  };
  Fill(legacy ? 3 : kRecordHeadBytes);
  DecodeStatus status = decode();
  // With the head complete, the key length tells how many bytes the whole record needs. A second
  // Incomplete means the source itself ends too early.
  if (status == DecodeStatus::Incomplete && end_ - begin_ >= (legacy ? 3 : kRecordHeadBytes)) {
    const std::size_t key_size = GetU16(buffer_.data() + begin_ + (legacy ? 0 : 4));
    Fill((legacy ? kLegacyRecordOverhead : kRecordOverhead) + key_size);
    status = decode();
  }
  return status;
}

bool RecordScanner::SkipFiller() {
  if (format_ != Format::Journal || buffer_[begin_] != '\0') return false;
  const std::uint64_t at = base_ + begin_;
  // At offset 4000 the filler is 96 bytes; on a boundary, such as 4096, it is a whole page of
  // zeros.
  const std::size_t filler = static_cast<std::size_t>(kJournalPageBytes - at % kJournalPageBytes);
  if (Fill(filler) < filler) return false;
  for (std::size_t i = 0; i < filler; ++i)
    if (buffer_[begin_ + i] != '\0') return false;
  begin_ += filler;
  return true;
}

bool RecordScanner::Next(DecodedRecord* out) {
  for (;;) {
    if (Fill(1) == 0) return false;
    if (SkipFiller()) continue;
    const DecodeStatus status = DecodeHere(out);
    if (status == DecodeStatus::Ok) {
      begin_ += out->size;
      ++damage_.records;
      return true;
    }
    if (!Resynchronise(status == DecodeStatus::Incomplete)) return false;
  }
}

bool RecordScanner::Resynchronise(bool incomplete) {
  const std::uint64_t bad_at = base_ + begin_;
  if (format_ != Format::Legacy) {
    DecodedRecord probe;
    // Steps past the bad record's first byte, or the search would find its marker again.
    ++begin_;
    for (;;) {
      const void* hit = std::memchr(buffer_.data() + begin_, kRecordMarker[0], end_ - begin_);
      if (!hit) {
        begin_ = end_;
        if (Fill(1) == 0) break;
        continue;
      }
      begin_ = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data());
      // The good record is only probed here: begin_ stays on it, so Next decodes it again and
      // counts it.
      if (DecodeHere(&probe) == DecodeStatus::Ok) {
        ++damage_.stretches;
        if (damage_.stretches == 1) damage_.first_at = bad_at;
        damage_.skipped_bytes += base_ + begin_ - bad_at;
        return true;
      }
      ++begin_;
    }
  }
  // Nothing good after it: the rest of the file is lost.
  begin_ = end_;
  while (Fill(1) > 0) begin_ = end_;
  const std::uint64_t file_end = base_ + end_;
  // Incomplete counts as a torn tail only here; when a good record follows, as it may after a
  // damaged key length, the search above has counted a skipped stretch.
  if (incomplete) {
    damage_.torn = true;
    damage_.torn_at = bad_at;
    damage_.torn_bytes = file_end - bad_at;
  } else {
    ++damage_.stretches;
    if (damage_.stretches == 1) damage_.first_at = bad_at;
    damage_.skipped_bytes += file_end - bad_at;
  }
  return false;
}

std::string RecordScanner::TakeBytes(std::size_t size) {
  const std::size_t n = std::min(Fill(size), size);
  std::string out(buffer_.data() + begin_, n);
  begin_ += n;
  return out;
}

}  // namespace prefs
