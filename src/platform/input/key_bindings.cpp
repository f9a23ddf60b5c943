/*
 * Turns controls.json into a table of actions and their keys, answers questions about that table
 * and changes it while the game runs. The Load overloads parse the file and pass it to FromJson,
 * which checks it section by section and hands back a table when the whole document passed. Action
 * lists are read first, because the checks on the rebindable list look actions up. Rebind, Bind
 * and ResetToDefaults edit actions_, then call IndexKeys so that ActionsOn agrees with it, and
 * raise version_ so that whoever shows a hint can notice.
 */
#include "platform/input/key_bindings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/input/actions.h"

namespace input {
namespace {

// KeysOf returns this by reference for an unknown action, so it has to outlive the call.
const std::vector<KeyCode> kNoKeys;

// A number of the file in [least, most], or the field and what is wrong with it.
bool ReadNumber(const nlohmann::json& object, const char* name, float least, float most, float& out,
                std::string* where, std::string* what) {
  const auto found = object.find(name);
  if (found == object.end()) return true;  // the game's own value stays
  // Compared as a double, before narrowing to float. The range test is negated as a whole so that
  // a NaN, which fails both comparisons, is refused too; `out` keeps its value on failure.
  if (!found->is_number() || !(found->get<double>() >= least && found->get<double>() <= most)) {
    *where = name;
    char range[64];
    std::snprintf(range, sizeof range, "expected a number from %g to %g", least, most);
    *what = range;
    return false;
  }
  out = found->get<float>();
  return true;
}

// Puts its own name in front of the field that ReadNumber reports: a bad "curve" leaves here as
// "move.curve", and FromJson makes it "sticks.move.curve".
bool ReadShape(const nlohmann::json& doc, const char* name, StickShape& shape, std::string* where, std::string* what) {
  const auto found = doc.find(name);
  if (found == doc.end()) return true;
  if (!found->is_object()) {
    *where = name;
    *what = "expected an object with \"deadZone\" and \"curve\"";
    return false;
  }
  // The dead zone's upper limit stays below 1 because StickShape::Apply divides by 1 - deadZone.
  if (ReadNumber(*found, "deadZone", 0, 0.9f, shape.deadZone, where, what) &&
      ReadNumber(*found, "curve", 0.2f, 5, shape.curve, where, what))
    return true;
  *where = std::string(name) + "." + *where;
  return false;
}

bool ReadSticks(const nlohmann::json& doc, StickSettings& sticks, std::string* where, std::string* what) {
  if (!ReadShape(doc, "move", sticks.move, where, what) || !ReadShape(doc, "look", sticks.look, where, what) ||
      !ReadNumber(doc, "triggerPress", 0.05f, 0.95f, sticks.triggerPress, where, what) ||
      !ReadNumber(doc, "triggerRelease", 0.05f, 0.95f, sticks.triggerRelease, where, what) ||
      !ReadNumber(doc, "menuPush", 0.1f, 0.95f, sticks.menuPush, where, what))
    return false;
  // Compares the final values, whether they came from the file or are defaults. A file that sets
  // just triggerPress to 0.2 fails here, since the default release of 0.3 is not below it.
  if (sticks.triggerRelease >= sticks.triggerPress) {
    *where = "triggerRelease";
    *what = "expected less than triggerPress: a trigger lets go below where it presses";
    return false;
  }
  return true;
}

// `where` comes back with its own leading dot, or empty when the section itself is not an object,
// so the caller joins it to "fieldOfView" without adding a dot.
bool ReadFieldOfView(const nlohmann::json& doc, FieldOfViewRange& view, std::string* where, std::string* what) {
  if (!doc.is_object()) {
    *what = "expected an object with \"least\", \"most\" and \"standard\" (degrees)";
    return false;
  }
  const auto fail = [&](const char* field, const char* message) {
    *where = std::string(".") + field;
    *what = message;
    return false;
  };
  if (!ReadNumber(doc, "least", 30, 150, view.least, where, what) ||
      !ReadNumber(doc, "most", 30, 150, view.most, where, what) ||
      !ReadNumber(doc, "standard", 30, 150, view.standard, where, what)) {
    *where = "." + *where;
    return false;
  }
  if (view.most <= view.least) return fail("most", "expected more than \"least\"");
  // Defaults take part here as well: a file with just "most" at 80 passes the test above (80 is
  // more than 60) but fails this one, because the standard is still 82.
  if (view.standard < view.least || view.standard > view.most) return fail("standard", "expected a value from \"least\" to \"most\"");
  return true;
}

}  // namespace

// Works on the length of the push and scales the direction afterwards. With a dead zone of 0.2 and
// a curve of 2, a push of (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, then 0.5 squared, so (0.25, 0).
engine::Vec2 StickShape::Apply(engine::Vec2 raw) const {
  const float reach = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  // The strict comparison also catches a centred stick when the dead zone is 0, which would
  // otherwise divide by a reach of 0 below. A NaN reach ends here too.
  if (!(reach > deadZone) || !(reach == reach)) return {};
  // A corner can reach beyond 1: (1, 1) has a length of about 1.41. The cap brings the result back
  // to length 1, about (0.71, 0.71).
  const float beyond = std::min((reach - deadZone) / (1 - deadZone), 1.0f);
  const float shaped = std::pow(beyond, curve);
  return {raw.x / reach * shaped, raw.y / reach * shaped};
}

float FieldOfViewRange::Clamp(float degrees) const {
  // A stored value that is no number at all reads as the shipped one.
  if (!(degrees == degrees)) return standard;
  // std::clamp needs least to be no greater than most; ReadFieldOfView refuses a file that breaks
  // this.
  return std::clamp(degrees, least, most);
}

// Wraps the Problem form and joins its parts into one line: path, field, message. `error` is
// written on failure alone, so the caller should test the result and not the string.
std::optional<KeyBindings> KeyBindings::Load(const std::filesystem::path& content_folder, std::string* error) {
  Problem problem;
  auto keys = Load(content_folder, &problem);
  if (!keys) *error = (content_folder / kFileName).string() + ": " + problem.field + ": " + problem.message;
  return keys;
}

std::optional<KeyBindings> KeyBindings::Load(const std::filesystem::path& content_folder, Problem* problem) {
  std::ifstream in(content_folder / kFileName, std::ios::binary);
  if (!in) {
    *problem = {"(the file)", "cannot be read: the game's keys are bound there"};
    return std::nullopt;
  }
  // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
  // for before the document is used.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *problem = {"(the file)", "malformed JSON"};
    return std::nullopt;
  }
  return FromJson(doc, problem);
}

std::optional<KeyBindings> KeyBindings::FromJson(const nlohmann::json& doc, const std::string& file, std::string* error) {
  Problem problem;
  auto keys = FromJson(doc, &problem);
  if (!keys) *error = file + ": " + problem.field + ": " + problem.message;
  return keys;
}

// Fills a local table and returns at the first problem, so a caller never receives a half-read
// one. Sections other than "actions" may be left out; sticks and field of view then keep the
// defaults of their structs.
std::optional<KeyBindings> KeyBindings::FromJson(const nlohmann::json& doc, Problem* problem) {
  const auto fail = [&](const std::string& field, const std::string& what) {
    *problem = {field, what};
    return std::nullopt;
  };
  if (!doc.is_object()) return fail("(the file)", "expected an object with \"actions\"");
  const auto actions = doc.find("actions");
  if (actions == doc.end() || !actions->is_object())
    return fail("actions", "expected an object: each action with its list of key names");
  KeyBindings keys;
  for (const auto& [action, list] : actions->items()) {
    const std::string field = "actions." + action;
    if (!list.is_array()) return fail(field, "expected a list of key names, such as [\"W\"] or [] for none");
    std::vector<KeyCode> bound;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = field + "[" + std::to_string(i) + "]";
      if (!list[i].is_string()) return fail(at, "expected a key name");
      const auto key = KeyFromName(list[i].get<std::string>());
      if (!key)
        return fail(at, "\"" + list[i].get<std::string>() +
                            "\" is not a key name (SDL's names, such as \"W\", \"Escape\", \"Left Alt\", or "
                            "\"Mouse Left\", \"Wheel Up\", \"Pad A\", \"Pad Right Trigger\")");
      bound.push_back(*key);
    }
    keys.actions_.emplace(action, std::move(bound));
  }
  // Has asks for the entry and not for a key, so an action listed with [] passes while one left
  // out fails.
  for (std::string_view needed : action::kRequired)
    if (!keys.Has(needed))
      return fail("actions", "expected the action \"" + std::string(needed) + "\" (a list of key names; [] binds none)");
  if (const auto labels = doc.find("labels"); labels != doc.end()) {
    if (!labels->is_object()) return fail("labels", "expected an object: key name to the text a key hint shows");
    for (const auto& [name, text] : labels->items()) {
      const std::string field = "labels." + name;
      const auto key = KeyFromName(name);
      if (!key) return fail(field, "\"" + name + "\" is not a key name");
      if (!text.is_string() || text.get<std::string>().empty()) return fail(field, "expected the text of the hint");
      // Labels are stored by key code, and names are matched in any case, so "Escape" and "escape"
      // share one entry and the one visited later wins.
      keys.labels_[*key] = text.get<std::string>();
    }
  }
  if (const auto rebindable = doc.find("rebindable"); rebindable != doc.end()) {
    if (!rebindable->is_array()) return fail("rebindable", "expected a list of the actions a player may rebind");
    for (std::size_t i = 0; i < rebindable->size(); ++i) {
      const std::string at = "rebindable[" + std::to_string(i) + "]";
      const nlohmann::json& name = (*rebindable)[i];
      if (!name.is_string() || !keys.Has(name.get<std::string>()))
        return fail(at, "expected the name of an action under \"actions\"");
      // The name joins rebindable_ at the end of the loop body, so finding it there already means
      // an earlier entry listed it.
      if (keys.Rebindable(name.get<std::string>())) return fail(at, "\"" + name.get<std::string>() + "\" is listed twice");
      // Holds the file to the rule that Rebind applies to new keys. Reserved looks in actions_ for
      // the full screen and screenshot keys, which is why the actions must be complete by now.
      for (KeyCode key : keys.KeysOf(name.get<std::string>()))
        if (keys.Reserved(key))
          return fail(at, "\"" + name.get<std::string>() + "\" is bound to " + KeyName(key) +
                              ", which the window keeps for itself (full screen or screenshot)");
      keys.rebindable_.push_back(name.get<std::string>());
    }
  }
  if (const auto sticks = doc.find("sticks"); sticks != doc.end()) {
    if (!sticks->is_object()) return fail("sticks", "expected an object: \"move\", \"look\" and the trigger and menu thresholds");
    std::string where, what;
    if (!ReadSticks(*sticks, keys.sticks_, &where, &what)) return fail("sticks." + where, what);
  }
  if (const auto view = doc.find("fieldOfView"); view != doc.end()) {
    std::string where, what;
    if (!ReadFieldOfView(*view, keys.field_of_view_, &where, &what)) return fail("fieldOfView" + where, what);
  }
  // The copy is what ResetToDefaults restores and Rebound compares with, so it is taken before any
  // rebinding can touch the table.
  keys.defaults_ = keys.actions_;
  keys.IndexKeys();
  return keys;
}

// The reference points into the table, so its contents change with a later Rebind or Bind; copy
// the list to keep the old keys, as Rebind does through the family overload.
const std::vector<KeyCode>& KeyBindings::KeysOf(std::string_view action) const {
  const auto found = actions_.find(action);
  return found == actions_.end() ? kNoKeys : found->second;
}

std::vector<KeyCode> KeyBindings::KeysOf(std::string_view action, KeyFamily family) const {
  std::vector<KeyCode> out;
  for (KeyCode key : KeysOf(action))
    if (FamilyOf(key) == family) out.push_back(key);
  return out;
}

// Rebuilds the whole index from zero, so a key that lost an action loses its bit as well. A key
// bound to two actions carries both bits. Actions for which BitOf gives 0 stay out of the index,
// and codes outside the array are skipped; KeysOf still lists both.
void KeyBindings::IndexKeys() {
  actions_on_.fill(0);
  for (const auto& [action, keys] : actions_)
    if (const std::uint32_t bit = action::BitOf(action))
      for (KeyCode key : keys)
        if (key >= 0 && key < kKeyCodeCount) actions_on_[static_cast<std::size_t>(key)] |= bit;
}

std::vector<KeyCode>* KeyBindings::Find(std::string_view action) {
  const auto found = actions_.find(action);
  return found == actions_.end() ? nullptr : &found->second;
}

bool KeyBindings::Bound(std::string_view action, KeyCode key) const {
  const std::vector<KeyCode>& keys = KeysOf(action);
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string KeyBindings::LabelOf(KeyCode key) const {
  const auto label = labels_.find(key);
  return label != labels_.end() ? label->second : KeyName(key);
}

// The order of the list decides: the first key of the family is the one shown, which is why Rebind
// takes care to keep a swapped key's place.
std::string KeyBindings::HintOf(std::string_view action, KeyFamily family) const {
  for (KeyCode key : KeysOf(action))
    if (FamilyOf(key) == family) return LabelOf(key);
  return {};
}

bool KeyBindings::Rebindable(std::string_view action) const {
  return std::find(rebindable_.begin(), rebindable_.end(), action) != rebindable_.end();
}

bool KeyBindings::Reserved(KeyCode key) const {
  return Bound(action::kFullScreen, key) || Bound(action::kScreenshot, key);
}

// Runs in two phases: all refusals are settled first, then the lists are edited, so a refused call
// leaves the table, the index and the version as they were. Example with both actions rebindable:
// moveForward has W and Pad Up, jump has Space. Moving Space to moveForward gives jump W in return
// and leaves moveForward with Pad Up and Space.
KeyBindings::Rebinding KeyBindings::Rebind(std::string_view action, KeyCode key) {
  Rebinding result;
  const auto ends = [&](Rebinding::Outcome outcome) {
    result.outcome = outcome;
    return result;
  };
  std::vector<KeyCode>* keys = Find(action);
  if (!keys || !Rebindable(action)) return ends(Rebinding::Outcome::NotRebindable);
  if (!IsKnownKey(key)) return ends(Rebinding::Outcome::UnknownKey);
  if (Reserved(key)) return ends(Rebinding::Outcome::Reserved);
  const KeyFamily family = FamilyOf(key);
  // A copy, because the action's own list is edited further down while the old keys are still
  // needed for the decisions.
  const std::vector<KeyCode> old = KeysOf(action, family);
  if (old.size() == 1 && old.front() == key) return ends(Rebinding::Outcome::Unchanged);
  // What the others get back for the key they give up: the action's old key, unless that is the
  // very key moved (it was already one of the action's own).
  std::optional<KeyCode> give_back;
  // Finds nothing when the action had no key of this family, or none but the moved one. The others
  // then have nothing to receive.
  for (KeyCode k : old)
    if (k != key) {
      give_back = k;
      break;
    }
  std::vector<std::string> losers;
  for (const std::string& other : rebindable_) {
    if (other == action || !Bound(other, key)) continue;
    // With no key to hand over, the other action would simply lose this one, so the move is
    // refused if it is its single key of the family.
    if (!give_back && KeysOf(other, family).size() == 1) {
      result.blocker = other;
      return ends(Rebinding::Outcome::OnlyKeyOfOther);
    }
    losers.push_back(other);
  }
  for (const std::string& other : losers) {
    std::vector<KeyCode>& theirs = *Find(other);
    // If the other action already holds the key it would receive, the moved key is erased instead
    // of replaced: W and Space with W given back becomes W alone, not W twice.
    const bool has_give_back = give_back && std::find(theirs.begin(), theirs.end(), *give_back) != theirs.end();
    for (auto it = theirs.begin(); it != theirs.end();) {
      if (*it != key) {
        ++it;
      } else if (give_back && !has_give_back) {
        *it = *give_back;  // in the moved key's place, so it keeps its rank
        ++it;
      } else {
        // erase returns the element after the removed one, so the iterator must not be advanced
        // again.
        it = theirs.erase(it);
      }
    }
  }
  // Keys of the other family stay. The new key goes to the end, yet it is the first of its family,
  // so HintOf shows it.
  std::erase_if(*keys, [family](KeyCode k) { return FamilyOf(k) == family; });
  keys->push_back(key);
  result.outcome = Rebinding::Outcome::Done;
  result.swapped = std::move(losers);
  if (!result.swapped.empty()) result.givenBack = give_back;
  IndexKeys();
  ++version_;
  return result;
}

// Replaces the whole list, both families at once, and applies none of Rebind's rules: nothing is
// swapped or refused, so the caller answers for the keys. An action the table lacks is added.
void KeyBindings::Bind(std::string_view action, std::vector<KeyCode> keys) {
  if (auto* found = Find(action))
    *found = std::move(keys);
  else
    actions_.emplace(std::string(action), std::move(keys));
  IndexKeys();
  ++version_;
}

// Actions that Bind added are dropped too, since the whole table is replaced. The version goes up
// and not back to 1, so that hints are written again.
void KeyBindings::ResetToDefaults() {
  actions_ = defaults_;
  IndexKeys();
  ++version_;
}

// Lists are compared in order, so the same keys in another order count as a difference. An action
// that the controls file did not have counts as rebound once Bind has added it.
bool KeyBindings::Rebound(std::string_view action) const {
  const auto shipped = defaults_.find(action);
  return shipped == defaults_.end() ? Has(action) : shipped->second != KeysOf(action);
}

}  // namespace input
