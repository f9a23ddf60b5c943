#pragma once
// A throwaway folder per test, removed with it, and the few file reads and writes tests make in it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/temporary_folder.h"

namespace test_support {

class TempFolder {
 public:
  // Throws when no folder can be made: a test without its folder cannot mean anything.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return folder_->path(); }

 private:
  std::unique_ptr<platform::TemporaryFolder> folder_;
};

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
// The file's lines, without their line breaks.
std::vector<std::string> ReadLines(const std::filesystem::path& file);
// Writes `text` to `file`, replacing it and making its folders; throws when that fails.
void WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace test_support
