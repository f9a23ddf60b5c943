#include "platform/input/key_shortcut.h"

#include "platform/engine/engine.h"
#include "platform/input/key_bindings.h"

namespace input {
namespace {
const auto kKeyShortcut = engine::Register<KeyShortcut>("KeyShortcut")
                              .Field("action", &KeyShortcut::action)
                              .Field("hint", &KeyShortcut::hint)
                              .Field("hintFormat", &KeyShortcut::hintFormat);

constexpr std::string_view kKeyMark = "{key}";
}  // namespace

namespace {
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
  if (keys && keys->version() != shown_version_) ShowHint();
}

void KeyShortcut::ShowHint() {
  const auto* keys = engine().services().Get<KeyBindings>();
  engine::Text* text = hint.get();
  if (!keys || !text) return;
  shown_version_ = keys->version();
  const std::string key = keys->HintOf(action);
  std::string shown = hintFormat;
  if (const auto at = shown.find(kKeyMark); at != std::string::npos) shown.replace(at, kKeyMark.size(), key);
  // Nothing bound: no hint rather than a format with a hole in it.
  text->text = key.empty() ? std::string() : shown;
}

}  // namespace input
