#pragma once
// The one-writer lock of a profile folder: flock on "prefs.lock". The kernel drops it when the
// holder dies, so a killed game leaves nothing that blocks the next launch.
#include <filesystem>
#include <string>

namespace prefs {

class ProfileLock {
 public:
  enum class Result { Taken, HeldElsewhere, Failed };

  ProfileLock() = default;
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  ~ProfileLock();

  // On HeldElsewhere or Failed, `message` says why.
  Result Acquire(const std::filesystem::path& folder, std::string* message);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// The message shown when another process holds the profile.
std::string ProfileInUseMessage(const std::filesystem::path& folder);

}  // namespace prefs
