#pragma once
// What a kit action gives the automation driver: an error message (and nothing changed), or a
// JSON object of results to add to its answer.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace shooter {

struct KitAnswer {
  std::optional<std::string> error;
  nlohmann::json result = nlohmann::json::object();

  bool ok() const { return !error; }
  static KitAnswer Fail(std::string message) { return {std::move(message), nlohmann::json::object()}; }
  static KitAnswer Ok(nlohmann::json result = nlohmann::json::object()) { return {std::nullopt, std::move(result)}; }
};

}  // namespace shooter
