#pragma once
// What the driver's "get" tells about one object.
#include <nlohmann/json.hpp>

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace automation {

// name, active, activeInHierarchy, children, behaviours, the widget values present (text,
// sprite, color, fill, interactable, value) and the transform (world position and rotation in
// Euler degrees, local scale).
nlohmann::json DescribeObject(const engine::GameObject& object);

// A behaviour's registered fields in registration order, each {"name", "value"} with the value as
// scene data writes it (references as object paths). A type nobody registered has none.
nlohmann::json DescribeFields(const engine::Behaviour& behaviour);

// The registered name of a behaviour's own type ("?" for a type nobody registered).
const char* BehaviourTypeName(const engine::Behaviour& behaviour);

}  // namespace automation
