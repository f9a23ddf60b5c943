// The keys: content/controls.json reads as the game reads it at launch, and every key a button
// on screen answers to (KeyShortcut.action) is an action of it.
#include "flow/content_rules.h"
#include "platform/input/key_bindings.h"

namespace flow {

void CheckControls(const ContentSet& content, ContentReport& report) {
  input::KeyBindings::Problem problem;
  const auto keys = input::KeyBindings::Load(content.folder(), &problem);
  if (!keys) {
    report.Add(input::KeyBindings::kFileName, "", problem.field, problem.message);
    return;
  }
  for (const Found& f : content.FindAll("KeyShortcut")) {
    const auto action = FieldValue(*f.behaviour, "action");
    const std::string name = action && action->is_string() ? action->get<std::string>() : std::string();
    if (name.empty())
      ReportAt(report, f, "KeyShortcut.action", "expected the action whose keys press this button");
    else if (!keys->Has(name))
      ReportAt(report, f, "KeyShortcut.action",
               "\"" + name + "\" is not an action of " + input::KeyBindings::kFileName + ": no key would press it");
  }
}

}  // namespace flow
