#pragma once
// The game's own configuration, content/game.json: {"firstScene": "...", "applicationId": "..."}.
#include <filesystem>
#include <optional>
#include <string>

namespace flow {

struct GameConfig {
  std::string firstScene;     // the scene a launch starts in
  std::string applicationId;  // the store identifier of the application
};

// Nothing, with `*error` naming the file and what is wrong, when it is missing or broken.
std::optional<GameConfig> ReadGameConfig(const std::filesystem::path& content_folder, std::string* error);

}  // namespace flow
