#pragma once
// What each key does: every action and the keys bound to it, read from the content's
// controls.json, and how the sticks are read. One table for the window, the automation driver
// and the bot; the key hints and the controls page show it, so a rebinding shows at once.
//
//   {"actions": {"moveForward": ["W"], "pause": ["Escape", "P", "Pad Start"], ...},
//    "rebindable": ["moveForward", ...],   // what the controls page offers, the others are fixed
//    "labels": {"Escape": "Esc"},          // how a key hint writes a key (its name otherwise)
//    "sticks": {"move": {"deadZone": 0.2, "curve": 1.5}, "look": {...},
//               "triggerPress": 0.5, "triggerRelease": 0.3, "menuPush": 0.6},
//    "fieldOfView": {"least": 60, "most": 110, "standard": 82}}
//
// The rebindable actions are one table of their own: a key moved to one of them is taken from
// whichever other one had it, which gets the moved action's old key in its place (a swap).
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/input/keys.h"

namespace input {

// How a stick's position becomes a control: nothing within the dead zone (a stick at rest never
// quite centres), then the rest of its travel from 0 to 1, raised to `curve` (above 1: fine aim
// near the middle, full speed at the edge).
// Radial: the stick's direction is kept, only its reach is reshaped.
struct StickShape {
  float deadZone = 0.15f;
  float curve = 1.5f;
  engine::Vec2 Apply(engine::Vec2 raw) const;
};

struct StickSettings {
  StickShape move{0.2f, 1.0f};
  StickShape look{0.15f, 1.8f};
  float triggerPress = 0.5f;    // a trigger pulled this far is a button down
  float triggerRelease = 0.3f;  // and let back this far is up again
  float menuPush = 0.6f;        // a stick pushed this far in a menu moves the focus once
};

// The field of view a player may choose, in degrees across the 16:9 view.
struct FieldOfViewRange {
  float least = 60;
  float most = 110;
  float standard = 82;  // as shipped
  float Clamp(float degrees) const;
};

class KeyBindings {
 public:
  static constexpr const char* kFileName = "controls.json";

  // What is wrong with a controls file, and where.
  struct Problem {
    std::string field;  // "actions.reload[1]", "labels.Escape", "(the file)"
    std::string message;
  };

  // Nothing, with `*error` naming the file, the field and what is wrong, when the file is
  // missing or broken, or leaves out an action the game needs (an empty list unbinds one).
  static std::optional<KeyBindings> Load(const std::filesystem::path& content_folder, std::string* error);
  static std::optional<KeyBindings> Load(const std::filesystem::path& content_folder, Problem* problem);
  static std::optional<KeyBindings> FromJson(const nlohmann::json& doc, const std::string& file, std::string* error);
  static std::optional<KeyBindings> FromJson(const nlohmann::json& doc, Problem* problem);

  bool Has(std::string_view action) const { return actions_.find(action) != actions_.end(); }
  // Empty for an action the table does not know.
  const std::vector<KeyCode>& KeysOf(std::string_view action) const;
  // Those of one family, in order.
  std::vector<KeyCode> KeysOf(std::string_view action, KeyFamily family) const;
  bool Bound(std::string_view action, KeyCode key) const;
  // The game's own actions `key` does, as action::BitOf bits (none for a code out of range).
  std::uint32_t ActionsOn(KeyCode key) const {
    return key >= 0 && key < kKeyCodeCount ? actions_on_[static_cast<std::size_t>(key)] : 0;
  }
  // How a key hint writes the action's first key of the family ("H", "Esc", "Pad Y"); empty when
  // none of that family is bound.
  std::string HintOf(std::string_view action, KeyFamily family = KeyFamily::KeyboardMouse) const;
  // How a key is written on screen: its label, else its name.
  std::string LabelOf(KeyCode key) const;

  // --- rebinding
  bool Rebindable(std::string_view action) const;
  const std::vector<std::string>& RebindableActions() const { return rebindable_; }
  // A key the window keeps for itself (full screen, screenshot): never bound to a game action.
  bool Reserved(KeyCode key) const;
  struct Rebinding {
    enum class Outcome {
      Done,
      Unchanged,       // it was the action's only key of its family already
      NotRebindable,   // an action the table does not offer for rebinding
      UnknownKey,
      Reserved,        // the window's own key
      OnlyKeyOfOther,  // `blocker` would be left without a key of the family
    };
    Outcome outcome = Outcome::Unchanged;
    std::vector<std::string> swapped;  // Done: the other actions that gave up the key
    std::optional<KeyCode> givenBack;  // Done: what they got in its place (nothing: they kept others)
    std::string blocker;
    bool changed() const { return outcome == Outcome::Done; }
  };
  // `action`'s keys of the key's family become that key alone (the other family's stay). An
  // other rebindable action that had it gets the action's old first key of that family in its
  // place; refused when that would leave it with no key of the family at all, or when the key is
  // reserved or the action is not rebindable.
  Rebinding Rebind(std::string_view action, KeyCode key);
  // Binds `action` to `keys` from now on (the stored rebindings, a test); the hints follow.
  void Bind(std::string_view action, std::vector<KeyCode> keys);
  // Every action back to the controls file's keys.
  void ResetToDefaults();
  // The action's keys differ from the controls file's.
  bool Rebound(std::string_view action) const;

  const StickSettings& sticks() const { return sticks_; }
  const FieldOfViewRange& fieldOfView() const { return field_of_view_; }

  // Changes with every change of a binding, so whoever shows a hint knows to write it again.
  std::uint32_t version() const { return version_; }

 private:
  using Table = std::map<std::string, std::vector<KeyCode>, std::less<>>;
  std::vector<KeyCode>* Find(std::string_view action);
  // Writes actions_on_ again from the table: after every change of a binding.
  void IndexKeys();

  Table actions_;
  Table defaults_;
  std::vector<std::string> rebindable_;
  std::map<KeyCode, std::string> labels_;
  StickSettings sticks_;
  FieldOfViewRange field_of_view_;
  std::uint32_t version_ = 1;
  std::array<std::uint32_t, kKeyCodeCount> actions_on_{};
};

}  // namespace input
