/*
 * Writes the key bound to an action into a button's hint text and keeps the list of enabled
 * shortcuts for key presses to consult. OnEnable joins the list and writes the hint; OnFrame
 * writes it again when the version of the bindings or of the device in use has moved on.
 */
#include "platform/input/key_shortcut.h"

#include <optional>

#include "platform/engine/engine.h"
#include "platform/input/device_in_use.h"
#include "platform/input/key_bindings.h"

namespace input {
namespace {
const auto kKeyShortcut = engine::Register<KeyShortcut>("KeyShortcut");

constexpr std::string_view kKeyMark = "{key}";

// The keys of the device the player uses now (the keyboard's when nobody says).
std::optional<KeyFamily> FamilyShown(const engine::Engine& engine, std::uint64_t* version) {
  const auto* devices = engine.services().Get<DeviceInUse>();
  *version = devices ? devices->version() : 0;
  return KeysShownFor(devices ? devices->device() : Device::KeyboardMouse);
}

}  // namespace

namespace {
// A static inside the function is built on first use, so the list exists whenever the first
// shortcut is enabled.
std::vector<const KeyShortcut*>& EnabledList() {
  static std::vector<const KeyShortcut*> enabled;
  return enabled;
}
}  // namespace

const std::vector<const KeyShortcut*>& KeyShortcut::Enabled() { return EnabledList(); }

void KeyShortcut::OnEnable() {
  EnabledList().push_back(this);
  ShowHint();
}

void KeyShortcut::OnDisable() { std::erase(EnabledList(), this); }

void KeyShortcut::OnFrame() {
  const auto* keys = engine().services().Get<KeyBindings>();
  std::uint64_t devices = 0;
  FamilyShown(engine(), &devices);
  if (keys && (keys->version() != shown_version_ || devices != shown_devices_)) ShowHint();
}

void KeyShortcut::ShowHint() {
  const auto* keys = engine().services().Get<KeyBindings>();
  engine::Text* text = hint.get();
  if (!keys || !text) return;
  // Versions are recorded once bindings and text are both there; until then OnFrame keeps trying.
  shown_version_ = keys->version();
  const std::optional<KeyFamily> family = FamilyShown(engine(), &shown_devices_);
  const std::string key = family ? keys->HintOf(action, *family) : std::string();
  std::string shown = hintFormat;
  if (const auto at = shown.find(kKeyMark); at != std::string::npos) shown.replace(at, kKeyMark.size(), key);
  // Nothing bound: no hint rather than a format with a hole in it.
  text->text = key.empty() ? std::string() : shown;
  // Acts just when the badge is shown without a key or hidden with one.
  if (engine::GameObject* under = badge.get(); under && under->activeSelf() == key.empty()) under->SetActive(!key.empty());
}

}  // namespace input
