#include "platform/analytics/event_log_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace analytics {
namespace fs = std::filesystem;

namespace {
std::string ErrnoText() { return std::error_code(errno, std::generic_category()).message(); }
}  // namespace

fs::path EventLogPath(const fs::path& folder, int age) {
  if (age <= 0) return folder / kCurrentEventLog;
  return folder / ("events." + std::to_string(age) + ".jsonl");
}

EventLogWriter::EventLogWriter(fs::path folder, std::uintmax_t roll_over_bytes, int kept_files, LogSink log)
    : folder_(std::move(folder)),
      roll_over_bytes_(roll_over_bytes),
      kept_files_(kept_files < 2 ? 2 : kept_files),
      log_(std::move(log)) {}

EventLogWriter::~EventLogWriter() { Close(); }

fs::path EventLogWriter::CurrentPath() const { return EventLogPath(folder_, 0); }

bool EventLogWriter::Append(std::string_view line) {
  if (!EnsureOpen()) return false;
  if (size_ > 0 && size_ + line.size() > roll_over_bytes_) {
    RollOver();
    if (!EnsureOpen()) return false;
  }
  if (!WriteAll(line)) {
    ReportFailure("cannot write " + CurrentPath().string() + ": " + ErrnoText());
    // Reopening later mends a line torn by a short write.
    Close();
    return false;
  }
  size_ += line.size();
  failing_ = false;
  return true;
}

bool EventLogWriter::EnsureOpen() {
  if (fd_ >= 0) return true;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path path = CurrentPath();
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    ReportFailure("cannot open " + path.string() + ": " + ErrnoText());
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ReportFailure("cannot read the size of " + path.string() + ": " + ErrnoText());
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<std::uintmax_t>(info.st_size);
  // A crash in the middle of a write leaves a torn last line; end it so the next event does not
  // join it and spoil a good line.
  if (size_ > 0) {
    char last = '\n';
    if (::pread(fd_, &last, 1, static_cast<off_t>(size_ - 1)) == 1 && last != '\n') {
      if (!WriteAll("\n")) {
        ReportFailure("cannot write " + path.string() + ": " + ErrnoText());
        Close();
        return false;
      }
      size_ += 1;
    }
  }
  return true;
}

void EventLogWriter::RollOver() {
  Close();
  std::string failure;
  // Oldest first, and each rename replaces its target in one step: the oldest kept file is
  // dropped by being overwritten, and a crash between two renames loses no file that is kept.
  for (int age = kept_files_ - 1; age >= 2; --age) {
    std::error_code ec;
    fs::rename(EventLogPath(folder_, age - 1), EventLogPath(folder_, age), ec);
    if (ec && ec != std::errc::no_such_file_or_directory && failure.empty())
      failure = "cannot move " + EventLogPath(folder_, age - 1).string() + " up: " + ec.message();
  }
  std::error_code ec;
  fs::rename(CurrentPath(), EventLogPath(folder_, 1), ec);
  // Events then still go to the current file, which grows past the limit.
  if (ec) failure = "cannot roll " + CurrentPath().string() + " over: " + ec.message();
  if (failure.empty()) {
    roll_over_failing_ = false;
  } else if (!roll_over_failing_) {
    roll_over_failing_ = true;
    if (log_) log_("Analytics: " + failure);
  }
}

bool EventLogWriter::WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void EventLogWriter::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

void EventLogWriter::ReportFailure(const std::string& what) {
  if (!failing_ && log_) log_("Analytics: " + what + "; events are kept in memory only");
  failing_ = true;
}

}  // namespace analytics
