#include "temp_content.h"

#include "support/temp_folder.h"

namespace automation_test {

void WriteContent(const std::filesystem::path& folder, const std::string& first_scene,
                  const std::map<std::string, std::string>& scenes) {
  using test_support::WriteFile;
  WriteFile(folder / "game.json", R"({"firstScene": ")" + first_scene + R"(", "applicationId": "games.test.app"})");
  for (const auto& [name, text] : scenes) WriteFile(folder / "scenes" / (name + ".json"), text);
}

}  // namespace automation_test
