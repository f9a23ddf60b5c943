#pragma once
// Enemies for the kits' test scenes: an EnemyVitals body with the parts "NeckHead" (x4),
// "Torso" (x1) and "Leg" (x0.5), and "Pack", a part without a hit zone.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/reflection.h"

namespace enemy_test {

inline engine::Json Enemy(const std::string& name, engine::Vec3 at, float health = 100, float shields = 0) {
  using engine::Json;
  auto zone = [](const char* part, float factor, float y) {
    return Json{{"name", part},
                {"transform", {{"position", {0, y, 0}}}},
                {"behaviours", Json::array({{{"type", "EnemyHitZone"}, {"damageFactor", factor}}})}};
  };
  return Json{{"name", name},
              {"transform", {{"position", {at.x, at.y, at.z}}}},
              {"behaviours", Json::array({{{"type", "EnemyVitals"}, {"health", health}, {"shields", shields}}})},
              {"children", Json::array({zone("NeckHead", 4, 1.7f), zone("Torso", 1, 1.2f), zone("Leg", 0.5f, 0.5f),
                                        Json{{"name", "Pack"}, {"transform", {{"position", {0, 1.3f, -0.3f}}}}}})}};
}

}  // namespace enemy_test
