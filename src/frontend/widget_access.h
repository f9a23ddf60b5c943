#pragma once
// Null-safe access to the widgets and named children the menu content provides. A field the
// scene left unset, or a template without a named child, leaves that one widget untouched instead
// of crashing the menu; docs/frontend.md lists what the content must provide.
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/widgets.h"

namespace frontend {

// The direct child of that name (active or not), or nullptr.
inline engine::GameObject* ChildNamed(const engine::GameObject* parent, std::string_view name) {
  return parent ? parent->FindChild(name) : nullptr;
}

template <class W>
W* WidgetOn(const engine::GameObject* object) {
  return object ? object->Get<W>() : nullptr;
}

inline void SetText(engine::Text* text, std::string value) {
  if (text) text->text = std::move(value);
}
inline void SetText(const engine::Ref<engine::Text>& text, std::string value) { SetText(text.get(), std::move(value)); }
// The text widget on the child of that name.
inline void SetChildText(const engine::GameObject* parent, std::string_view child, std::string value) {
  SetText(WidgetOn<engine::Text>(ChildNamed(parent, child)), std::move(value));
}

inline void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
inline void SetActive(const engine::ObjectHandle& object, bool active) { SetActive(object.get(), active); }
// The object a widget reference sits on.
template <class W>
void SetActive(const engine::Ref<W>& widget, bool active) {
  if (widget) widget->object().SetActive(active);
}

// A chosen button is opaque and shows its check mark (its child of this name), the others are
// dimmed without it; all stay visible, so a choice shows by shape and not only by brightness.
inline constexpr engine::Color kChosenLook{255, 255, 255, 255};
inline constexpr engine::Color kNotChosenLook{255, 255, 255, 100};
inline constexpr const char* kChosenMark = "Chosen";
inline void MarkChoice(const engine::Ref<engine::Button>& button, bool chosen) {
  if (!button) return;
  if (auto* image = button->object().Get<engine::Image>()) image->color = chosen ? kChosenLook : kNotChosenLook;
  SetActive(ChildNamed(&button->object(), kChosenMark), chosen);
}
// The chosen one of a pair (on or off, high or low).
inline void ShowChoice(const engine::Ref<engine::Button>& chosen, const engine::Ref<engine::Button>& other) {
  MarkChoice(chosen, true);
  MarkChoice(other, false);
}

inline void SetSprite(engine::Image* image, const engine::SpriteName& sprite) {
  if (image) image->sprite = sprite;
}

// A copy of `original` under `container` as its last child, named `name` and shown (templates
// are inactive objects of the scene). nullptr when either is missing.
inline engine::GameObject* CopyTemplate(engine::Engine& engine, const engine::ObjectHandle& original,
                                        const engine::ObjectHandle& container, const std::string& name) {
  const engine::GameObject* from = original.get();
  engine::GameObject* into = container.get();
  if (!from || !into) return nullptr;
  engine::GameObject& copy = engine.Instantiate(*from, into);
  copy.SetName(name);
  copy.SetActive(true);
  return &copy;
}

}  // namespace frontend
