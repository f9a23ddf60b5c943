#pragma once
// A folder of its own under the system's temporary folder, removed with everything in it when
// this object goes: the bot's and a replay's throwaway profiles.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TemporaryFolder {
 public:
  // Nothing, with `*error` set, when no folder can be made. `prefix` starts its name.
  static std::unique_ptr<TemporaryFolder> Make(std::string_view prefix, std::string* error);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TemporaryFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace platform
