#pragma once
// A throwaway content folder for launching the application from a test.
#include <filesystem>
#include <map>
#include <string>

namespace automation_test {

// A content folder: game.json naming `first_scene`, the shipped controls.json, and
// scenes/NAME.json for each scene.
void WriteContent(const std::filesystem::path& folder, const std::string& first_scene,
                  const std::map<std::string, std::string>& scenes);

}  // namespace automation_test
