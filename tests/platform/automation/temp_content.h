#pragma once
// Throwaway folders for a profile and a content folder, removed with the test.
#include <filesystem>
#include <map>
#include <string>

namespace automation_test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes `text` to `file`, making its folders.
void WriteFile(const std::filesystem::path& file, const std::string& text);

// A content folder: game.json naming `first_scene`, and scenes/NAME.json for each scene.
void WriteContent(const std::filesystem::path& folder, const std::string& first_scene,
                  const std::map<std::string, std::string>& scenes);

}  // namespace automation_test
