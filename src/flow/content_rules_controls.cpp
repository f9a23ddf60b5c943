// The keys: content/controls.json reads as the game reads it at launch, every key a button on
// screen answers to (KeyShortcut.action) is an action of it, and every touch control is one the
// finger code knows, its button holding an action the level plays.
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
  for (const Found& f : content.FindAll("TouchControl")) {
    const auto role = FieldValue(*f.behaviour, "role");
    const std::string kind = role && role->is_string() ? role->get<std::string>() : std::string("button");
    if (kind != "stick" && kind != "look" && kind != "button") {
      ReportAt(report, f, "TouchControl.role", "\"" + kind + "\" is not \"stick\", \"look\" or \"button\"");
      continue;
    }
    if (kind != "button") continue;
    const auto action = FieldValue(*f.behaviour, "action");
    const std::string name = action && action->is_string() ? action->get<std::string>() : std::string();
    if (!keys->Has(name))
      ReportAt(report, f, "TouchControl.action",
               "\"" + name + "\" is not an action of " + input::KeyBindings::kFileName + ": the button would do nothing");
  }
}

}  // namespace flow
