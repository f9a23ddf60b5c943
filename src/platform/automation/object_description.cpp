/*
 * Builds the JSON snapshots that the driver shows of an object or a behaviour, reading everything
 * afresh from the live engine at each call. DescribeObject names behaviours through
 * BehaviourTypeName, which shares its registry lookup with DescribeFields; an unregistered type
 * gives "?" in the one and an empty array in the other.
 */
#include "platform/automation/object_description.h"

#include "platform/engine/engine.h"
#include "platform/engine/widgets.h"

namespace automation {
namespace {

using Json = nlohmann::json;

Json Vector(const engine::Vec3& v) { return Json::array({v.x, v.y, v.z}); }

Json Colour(const engine::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace

const char* BehaviourTypeName(const engine::Behaviour& behaviour) {
  // typeid on the reference yields the dynamic type, so a derived behaviour is looked up as itself
  // and not as Behaviour. The returned name points into the registry's entry.
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeid(behaviour));
  return type ? type->name.c_str() : "?";
}

Json DescribeFields(const engine::Behaviour& behaviour) {
  Json fields = Json::array();
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(typeid(behaviour));
  if (!type) return fields;
  // A field's owner is the Behaviour* itself, as the scene loader hands it over.
  const void* owner = static_cast<const engine::Behaviour*>(&behaviour);
  for (const engine::FieldInfo& field : type->fields) fields.push_back({{"name", field.name}, {"value", field.write(owner)}});
  return fields;
}

Json DescribeObject(const engine::GameObject& object) {
  Json out = Json::object();
  out["name"] = object.name();
  out["active"] = object.activeSelf();
  out["activeInHierarchy"] = object.activeInHierarchy();
  Json children = Json::array();
  // Destroyed children are left out here but still count in "#k" steps, so positions can differ:
  // with a destroyed A before B, this array has B at 0.
  for (const auto& child : object.children())
    if (!child->IsDestroyed()) children.push_back(child->name());
  out["children"] = std::move(children);
  Json behaviours = Json::array();
  for (const auto& b : object.behaviours()) behaviours.push_back(BehaviourTypeName(*b));
  out["behaviours"] = std::move(behaviours);

  const auto* text = object.Get<engine::Text>();
  const auto* image = object.Get<engine::Image>();
  const auto* button = object.Get<engine::Button>();
  const auto* slider = object.Get<engine::Slider>();
  if (text) out["text"] = text->text;
  if (image) {
    // An image with no named sprite gives null, which keeps it distinct from an object without an
    // image, where the key is absent.
    out["sprite"] = image->sprite.name.empty() ? Json() : Json(image->sprite.name);
    out["fill"] = image->fillAmount;
  }
  // An image's colour is what shows; a text alone still has its own.
  if (image) out["color"] = Colour(image->color);
  else if (text) out["color"] = Colour(text->color);
  // A button decides "interactable" when the object also carries a slider; "value" still comes
  // from the slider.
  if (button) out["interactable"] = button->interactable;
  else if (slider) out["interactable"] = slider->interactable;
  if (slider) out["value"] = slider->value;

  out["position"] = Vector(object.WorldPosition());
  out["rotation"] = Vector(object.WorldRotationQuat().ToEuler());
  out["scale"] = Vector(object.transform().scale);
  return out;
}

}  // namespace automation
