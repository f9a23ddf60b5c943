// The first level's hints: each asks for something the tutorial can watch, has words for every
// device, and names only keys of controls.json (a finger's hint names none: it has no keys).
#include <algorithm>

#include "flow/content_rules.h"
#include "level/tutorial_hints.h"
#include "platform/input/key_bindings.h"

namespace flow {
namespace {

std::string ActionList() {
  std::string out;
  // The separator goes in front of each name except the first, so the list has no trailing comma.
  // The view is copied into a string because `+` joins strings.
  for (std::string_view a : level::TutorialHints::Actions()) out += (out.empty() ? "" : ", ") + std::string(a);
  return out;
}

void CheckWords(ContentReport& report, const Found& at, const std::string& field, const std::string& words,
                const char* device, const input::KeyBindings* keys, bool keys_allowed) {
  // Empty words are one problem and end the check here, since they hold no marks to look at.
  if (words.empty()) {
    ReportAt(report, at, field, std::string("expected the hint shown to a player on ") + device);
    return;
  }
  // Each mark gets at most one report. Where keys are not allowed the mark is wrong whatever it
  // names, so the bindings are not consulted.
  for (const std::string& mark : level::TutorialHints::Marks(words)) {
    if (!keys_allowed)
      ReportAt(report, at, field, "\"{" + mark + "}\" names a key, but a finger has no keys: name what is drawn");
    else if (keys && !keys->Has(mark))
      ReportAt(report, at, field, "\"{" + mark + "}\" is not an action of " + input::KeyBindings::kFileName);
  }
}

}  // namespace

void CheckTutorials(const ContentSet& content, ContentReport& report) {
  input::KeyBindings::Problem problem;
  const auto keys = input::KeyBindings::Load(content.folder(), &problem);  // its own problems are CheckControls'
  const auto& actions = level::TutorialHints::Actions();
  for (const Found& f : content.FindAll("TutorialHints")) {
    const auto* hints = dynamic_cast<const level::TutorialHints*>(f.behaviour);
    // The search matched the registered name only; the cast gives access to the steps, and a
    // behaviour that fails it is skipped.
    if (!hints) continue;
    if (hints->steps.empty()) ReportAt(report, f, "TutorialHints.steps", "expected at least one hint");
    for (std::size_t i = 0; i < hints->steps.size(); ++i) {
      const level::TutorialStep& step = hints->steps[i];
      // The trailing dot lets a member's name be appended: the third hint's action is reported as
      // "TutorialHints.steps[2].action".
      const std::string field = "TutorialHints.steps[" + std::to_string(i) + "].";
      if (std::find(actions.begin(), actions.end(), step.action) == actions.end())
        ReportAt(report, f, field + "action",
                 "\"" + step.action + "\" is not something the tutorial can watch (" + ActionList() + ")");
      // Null when the bindings could not be loaded. Key names then go unchecked, but empty words
      // and marks in touch hints are still reported.
      const input::KeyBindings* bound = keys ? &*keys : nullptr;
      CheckWords(report, f, field + "keyboardMouse", step.keyboardMouse, "keyboard and mouse", bound, true);
      CheckWords(report, f, field + "controller", step.controller, "a controller", bound, true);
      CheckWords(report, f, field + "touch", step.touch, "a touch screen", bound, false);
    }
  }
}

}  // namespace flow
