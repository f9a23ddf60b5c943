#pragma once
// The engine's kept log: the newest lines only, oldest first, so a long session cannot grow it
// without end. Lines are numbered from 0 in the order they came, kept or not; a reader that
// remembers how many it has seen (`total()` at the time) asks for what came after.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class LogRing {
 public:
  using value_type = std::string;
  using size_type = std::size_t;
  using const_reference = const std::string&;
  using reference = const_reference;
  using const_iterator = std::deque<std::string>::const_iterator;
  using iterator = const_iterator;

  // Holds at most `capacity` lines (at least one).
  explicit LogRing(std::size_t capacity);

  void Push(std::string line);

  std::size_t capacity() const { return capacity_; }
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const_iterator begin() const { return lines_.begin(); }
  const_iterator end() const { return lines_.end(); }
  const std::string& operator[](std::size_t i) const { return lines_[i]; }
  const std::string& front() const { return lines_.front(); }
  const std::string& back() const { return lines_.back(); }

  // Every line ever pushed, the dropped ones included: the number the next line gets.
  std::uint64_t total() const { return total_; }

  // The kept lines numbered `seen` and later.
  struct Newer {
    std::vector<std::string> lines;
    std::uint64_t dropped = 0;  // lines numbered `seen` or later that are no longer kept
  };
  Newer Since(std::uint64_t seen) const;

  friend bool operator==(const LogRing& ring, const std::vector<std::string>& lines);

 private:
  std::size_t capacity_;
  std::deque<std::string> lines_;
  std::uint64_t total_ = 0;
};

}  // namespace engine
