#pragma once
// The controls page, reached from the settings screen: every rebindable action in rows, each
// with its keyboard-and-mouse keys and its controller buttons; a click on one of the two, then a
// key (or a mouse button, a wheel notch, a controller button) rebinds it, swapping with the
// action that had the key. "Reset to defaults" brings back the controls file's keys. A tab of
// its own holds the look: invert, the field of view and aim assist. Everything the player
// changes here is written to the profile at once and read back at the next launch.
//
// The rows come from `rows` (the scene's content), copied from `rowTemplate` into the tab's
// list container; each copy has a "Caption" text and two buttons, "Keys" and "Pad", each with a
// "Text" child. The messages are the scene's too: "{action}", "{key}", "{other}" and "{old}"
// stand for a row's caption, the key, the other action's caption and the key it got back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/handle.h"
#include "platform/engine/widgets.h"
#include "platform/input/keys.h"

namespace frontend {

struct ControlRow {
  std::string action;   // as controls.json names it
  std::string caption;  // as the player reads it
  std::int32_t tab = 0;
};

class ControlsPage : public engine::Behaviour {
 public:
  // Makes the rows readable from scene data before the loader reads them.
  ControlsPage();

  // --- where it shows
  engine::ObjectHandle page;  // a full-screen child of the settings screen, hidden until opened
  std::vector<engine::ObjectHandle> tabPanels;
  std::vector<engine::Ref<engine::Button>> tabButtons;
  engine::SpriteName tabOnImage, tabOffImage;
  engine::Ref<engine::Text> status;
  // --- the keys
  std::vector<ControlRow> rows;
  std::vector<engine::ObjectHandle> rowContents;  // a list container for each tab (none on the look tab)
  engine::ObjectHandle rowTemplate;
  float listenSeconds = 5;  // a rebinding waits this long for its key (real time)
  // --- the look
  engine::Ref<engine::Button> invertOn, invertOff;
  engine::Ref<engine::Slider> fieldOfView;
  engine::Ref<engine::Text> fieldOfViewText;
  engine::Ref<engine::Button> aimAssistOn, aimAssistOff;
  engine::Ref<engine::Button> sprintHold, sprintToggle;
  // --- the messages
  std::string idleText;          // what the page is for
  std::string listeningKeysText;  // waiting for a key or a mouse button
  std::string listeningPadText;   // waiting for a controller button
  std::string listeningMark;      // in the cell that waits
  std::string doneText;
  std::string swappedText;
  std::string unchangedText;
  std::string reservedText;
  std::string onlyKeyText;
  std::string calledOffText;
  std::string resetText;
  std::string noKeyText;        // a cell with nothing bound
  std::string degreesFormat;    // "{value}°"

  // --- buttons of the scene
  void Open();
  void Close();
  void ShowTab(std::int32_t tab);
  void ResetToDefaults();
  void InvertOn();
  void InvertOff();
  void AimAssistOn();
  void AimAssistOff();
  void SprintHold();
  void SprintToggle();
  void FieldOfViewChanged(float degrees);

  // A row's cell pressed: its action listens for a key of that family.
  void Listen(std::size_t row, input::KeyFamily family);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void BuildRows();
  void Draw();
  void SetFlag(std::string_view key, bool on);
  void TakeKey();
  void StopListening();
  void Say(const std::string& format, std::size_t row, std::optional<input::KeyCode> key = std::nullopt,
           const std::string& other = {}, std::optional<input::KeyCode> old = std::nullopt);
  std::string CaptionOf(std::string_view action) const;
  std::string KeysText(std::string_view action, input::KeyFamily family) const;

  struct Listening {
    std::size_t row = 0;
    input::KeyFamily family = input::KeyFamily::KeyboardMouse;
    double since = 0;
  };
  std::optional<Listening> listening_;
  std::vector<engine::ObjectHandle> built_;  // the row copies, by row
};

}  // namespace frontend
