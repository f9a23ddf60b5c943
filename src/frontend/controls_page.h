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
  REFLECTED_TYPE(ControlRow)
  REFLECTED_FIELD(std::string, action);   // as controls.json names it
  REFLECTED_FIELD(std::string, caption);  // as the player reads it
  REFLECTED_FIELD(std::int32_t, tab) = 0;
};

class ControlsPage : public engine::Behaviour {
  REFLECTED_TYPE(ControlsPage)
 public:
  // Makes the rows readable from scene data before the loader reads them.
  ControlsPage();

  // --- where it shows
  REFLECTED_FIELD(engine::ObjectHandle, page);  // a full-screen child of the settings screen, hidden until opened
  REFLECTED_FIELD(std::vector<engine::ObjectHandle>, tabPanels);
  REFLECTED_FIELD(std::vector<engine::Ref<engine::Button>>, tabButtons);
  REFLECTED_FIELD(engine::SpriteName, tabOnImage);
  REFLECTED_FIELD(engine::SpriteName, tabOffImage);
  REFLECTED_FIELD(engine::Ref<engine::Text>, status);
  // --- the keys
  REFLECTED_FIELD(std::vector<ControlRow>, rows);
  REFLECTED_FIELD(std::vector<engine::ObjectHandle>, rowContents);  // a list container for each tab (none on the look tab)
  REFLECTED_FIELD(engine::ObjectHandle, rowTemplate);
  REFLECTED_FIELD(float, listenSeconds) = 5;  // a rebinding waits this long for its key (real time)
  // --- the look
  REFLECTED_FIELD(engine::Ref<engine::Button>, invertOn);
  REFLECTED_FIELD(engine::Ref<engine::Button>, invertOff);
  REFLECTED_FIELD(engine::Ref<engine::Slider>, fieldOfView);
  REFLECTED_FIELD(engine::Ref<engine::Text>, fieldOfViewText);
  REFLECTED_FIELD(engine::Ref<engine::Button>, aimAssistOn);
  REFLECTED_FIELD(engine::Ref<engine::Button>, aimAssistOff);
  REFLECTED_FIELD(engine::Ref<engine::Button>, sprintHold);
  REFLECTED_FIELD(engine::Ref<engine::Button>, sprintToggle);
  // --- the messages
  REFLECTED_FIELD(std::string, idleText);           // what the page is for
  REFLECTED_FIELD(std::string, listeningKeysText);  // waiting for a key or a mouse button
  REFLECTED_FIELD(std::string, listeningPadText);   // waiting for a controller button
  REFLECTED_FIELD(std::string, listeningMark);      // in the cell that waits
  REFLECTED_FIELD(std::string, doneText);
  REFLECTED_FIELD(std::string, swappedText);
  REFLECTED_FIELD(std::string, unchangedText);
  REFLECTED_FIELD(std::string, reservedText);
  REFLECTED_FIELD(std::string, onlyKeyText);
  REFLECTED_FIELD(std::string, calledOffText);
  REFLECTED_FIELD(std::string, resetText);
  REFLECTED_FIELD(std::string, noKeyText);          // a cell with nothing bound
  REFLECTED_FIELD(std::string, degreesFormat);      // "{value}°"

  // --- buttons of the scene
  REFLECTED_METHOD(void, Open, ());
  REFLECTED_METHOD(void, Close, ());
  REFLECTED_METHOD(void, ShowTab, (std::int32_t tab));
  REFLECTED_METHOD(void, ResetToDefaults, ());
  REFLECTED_METHOD(void, InvertOn, ());
  REFLECTED_METHOD(void, InvertOff, ());
  REFLECTED_METHOD(void, AimAssistOn, ());
  REFLECTED_METHOD(void, AimAssistOff, ());
  REFLECTED_METHOD(void, SprintHold, ());
  REFLECTED_METHOD(void, SprintToggle, ());
  REFLECTED_METHOD(void, FieldOfViewChanged, (float degrees));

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
