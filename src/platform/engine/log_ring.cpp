/*
 * Keeps a bounded queue of lines and a running count; the two together give each kept line its
 * number.
 */
#include "platform/engine/log_ring.h"

#include <algorithm>

namespace engine {

LogRing::LogRing(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void LogRing::Push(std::string line) {
  if (lines_.size() == capacity_) lines_.pop_front();
  lines_.push_back(std::move(line));
  ++total_;
}

LogRing::Newer LogRing::Since(std::uint64_t seen) const {
  Newer out;
  const std::uint64_t first_kept = total_ - lines_.size();
  if (seen < first_kept) out.dropped = first_kept - seen;
  const std::uint64_t from = std::max(seen, first_kept);
  if (from < total_) out.lines.assign(lines_.begin() + static_cast<std::ptrdiff_t>(from - first_kept), lines_.end());
  return out;
}

bool operator==(const LogRing& ring, const std::vector<std::string>& lines) {
  return std::equal(ring.begin(), ring.end(), lines.begin(), lines.end());
}

}  // namespace engine
