/*
 * Prepares the folder on disk that a launched application reads its settings, key bindings and
 * scenes from.
 */
#include "temp_content.h"

#include "support/temp_folder.h"

namespace automation_test {

void WriteContent(const std::filesystem::path& folder, const std::string& first_scene,
                  const std::map<std::string, std::string>& scenes) {
  using test_support::WriteFile;
  // The scene name is pasted in unescaped, so it must hold no quotes or backslashes.
  WriteFile(folder / "game.json", R"({"firstScene": ")" + first_scene + R"(", "applicationId": "games.test.app"})");
  // The keys the game plays with: the shipped ones.
  std::filesystem::copy_file(std::filesystem::path(STRIKELINE_SOURCE_DIR) / "content" / "controls.json",
                             folder / "controls.json", std::filesystem::copy_options::overwrite_existing);
  for (const auto& [name, text] : scenes) WriteFile(folder / "scenes" / (name + ".json"), text);
}

}  // namespace automation_test
