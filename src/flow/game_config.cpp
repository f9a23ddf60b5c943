/*
 * Reads and checks game.json in one pass, stopping at the first problem, so a caller gets either a
 * complete configuration or a single message. Nothing is returned half filled.
 */
#include "flow/game_config.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace flow {

std::optional<GameConfig> ReadGameConfig(const std::filesystem::path& content_folder, std::string* error) {
  const std::filesystem::path file = content_folder / "game.json";
  // Writes through `error` without a test, so callers must pass a real string. Returning nullopt
  // lets each check report and leave in one statement.
  const auto fail = [&](const std::string& what) {
    *error = file.string() + ": " + what;
    return std::nullopt;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be read (is --content the game's content folder?)");
  // Parse errors come back as a discarded value, not an exception.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("malformed JSON");
  if (!doc.is_object()) return fail("expected an object with \"firstScene\" and \"applicationId\"");
  GameConfig config;
  const auto first = doc.find("firstScene");
  // The type is tested before get, which would throw on a number or null.
  if (first == doc.end() || !first->is_string() || first->get<std::string>().empty())
    return fail("\"firstScene\" must be the name of a scene");
  config.firstScene = first->get<std::string>();
  const auto id = doc.find("applicationId");
  if (id == doc.end() || !id->is_string() || id->get<std::string>().empty())
    return fail("\"applicationId\" must be the application's identifier");
  config.applicationId = id->get<std::string>();
  return config;
}

}  // namespace flow
