#include "temp_content.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace automation_test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "strikeline-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteContent(const std::filesystem::path& folder, const std::string& first_scene,
                  const std::map<std::string, std::string>& scenes) {
  WriteFile(folder / "game.json", R"({"firstScene": ")" + first_scene + R"(", "applicationId": "games.test.app"})");
  for (const auto& [name, text] : scenes) WriteFile(folder / "scenes" / (name + ".json"), text);
}

}  // namespace automation_test
