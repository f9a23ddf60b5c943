/*
 * Runs the controls settings page: rows of key cells built from a template, rebinding by listening
 * for a key, and a few choices kept in the preferences. A click on a cell calls Listen, which
 * starts the shared key capture and notes the cell in listening_; OnFrame then polls through
 * TakeKey until a key, a call-off or the time limit settles it. Changes go to the bindings or
 * preferences first, and Draw then reads everything back from there, so the widgets hold no
 * settings of their own.
 */
#include "frontend/controls_page.h"

#include <cmath>

#include "services/service_calls.h"
#include "frontend/widget_access.h"
#include "platform/engine/engine.h"
#include "platform/engine/reflection.h"
#include "platform/input/key_bindings.h"
#include "platform/input/key_capture.h"
#include "platform/prefs/pref_store.h"
#include "profile/static_key.h"
#include "profile/stored_bindings.h"

namespace frontend {
namespace {

const auto kControlsPage = engine::Register<ControlsPage>("ControlsPage");

void RegisterControlRows() {
  // A function-local static, so the record is registered once however many pages are constructed.
  static const bool registered = [] {
    engine::RegisterRecord<ControlRow>("ControlRow");
    return true;
  }();
  (void)registered;
}

// The search resumes after the inserted text, so a replacement that contains the mark is not
// replaced again. The mark must not be empty, or the loop would not end.
void Replace(std::string& text, std::string_view mark, const std::string& with) {
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
    text.replace(at, mark.size(), with);
}

input::KeyBindings* Bindings(engine::Engine& engine) { return engine.services().Get<input::KeyBindings>(); }
input::KeyCapture* Capture(engine::Engine& engine) { return engine.services().Get<input::KeyCapture>(); }

}  // namespace

ControlsPage::ControlsPage() { RegisterControlRows(); }

void ControlsPage::OnFirstFrame() { BuildRows(); }

void ControlsPage::BuildRows() {
  // Kept index for index with rows: a row that is skipped below leaves an empty handle, which Draw
  // passes over.
  built_.assign(rows.size(), {});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A negative tab falls to the first list, so -1 becomes 0; one past the last list is logged
    // and its row left out.
    const auto tab = static_cast<std::size_t>(std::max(rows[i].tab, 0));
    if (tab >= rowContents.size()) {
      engine().Log("ControlsPage: row " + std::to_string(i) + " (" + rows[i].action + ") names tab " +
                   std::to_string(rows[i].tab) + ", which has no list");
      continue;
    }
    engine::GameObject* row = CopyTemplate(engine(), rowTemplate, rowContents[tab], std::to_string(i));
    if (!row) continue;
    built_[i] = row->handle();
    SetChildText(row, "Caption", rows[i].caption);
    const std::pair<const char*, input::KeyFamily> cells[] = {{"Keys", input::KeyFamily::KeyboardMouse},
                                                              {"Pad", input::KeyFamily::Pad}};
    for (const auto& [name, family] : cells)
      if (auto* button = WidgetOn<engine::Button>(ChildNamed(row, name)))
        button->AddListener([self = SelfRef<ControlsPage>(), i, family = family] {
          // The listener holds a reference rather than the bare page, and does nothing if the page
          // is gone when the click comes.
          if (ControlsPage* owner = self.get()) owner->Listen(i, family);
        });
  }
  Draw();
}

std::string ControlsPage::CaptionOf(std::string_view action) const {
  for (const ControlRow& row : rows)
    if (row.action == action) return row.caption;
  // An action without a row is shown under its own name.
  return std::string(action);
}

std::string ControlsPage::KeysText(std::string_view action, input::KeyFamily family) const {
  const input::KeyBindings* keys = Bindings(engine());
  if (!keys) return noKeyText;
  std::string text;
  // Two keys labelled A and B read "A, B"; an action with none in this family gets noKeyText
  // instead.
  for (input::KeyCode key : keys->KeysOf(action, family)) text += (text.empty() ? "" : ", ") + keys->LabelOf(key);
  return text.empty() ? noKeyText : text;
}

void ControlsPage::Draw() {
  // Bounded by both sizes, since built_ is empty until BuildRows has run.
  for (std::size_t i = 0; i < rows.size() && i < built_.size(); ++i) {
    const engine::GameObject* row = built_[i].get();
    if (!row) continue;
    const auto cell_text = [&](input::KeyFamily family) {
      // Row and family must both match, so the mark shows in one cell while the row's other cell
      // keeps its keys.
      return listening_ && listening_->row == i && listening_->family == family ? listeningMark
                                                                                : KeysText(rows[i].action, family);
    };
    SetChildText(ChildNamed(row, "Keys"), "Text", cell_text(input::KeyFamily::KeyboardMouse));
    SetChildText(ChildNamed(row, "Pad"), "Text", cell_text(input::KeyFamily::Pad));
  }
  const auto& prefs = engine().Prefs();
  // The fallbacks decide what a profile without these entries shows: look not inverted, aim assist
  // on, sprint held.
  if (prefs.GetInt(StaticKey::InvertLook, 0) != 0) ShowChoice(invertOn, invertOff);
  else ShowChoice(invertOff, invertOn);
  if (prefs.GetInt(StaticKey::AimAssist, 1) != 0) ShowChoice(aimAssistOn, aimAssistOff);
  else ShowChoice(aimAssistOff, aimAssistOn);
  if (prefs.GetInt(StaticKey::SprintToggle, 0) != 0) ShowChoice(sprintToggle, sprintHold);
  else ShowChoice(sprintHold, sprintToggle);
  const input::KeyBindings* keys = Bindings(engine());
  const input::FieldOfViewRange range = keys ? keys->fieldOfView() : input::FieldOfViewRange{};
  const float degrees = range.Clamp(prefs.GetFloat(StaticKey::FieldOfView, range.standard));
  if (engine::Slider* slider = fieldOfView.get()) {
    // The slider spans the range the controls allow, whatever the scene wrote.
    slider->minValue = range.least;
    slider->maxValue = range.most;
    // Set without notifying, because FieldOfViewChanged itself ends in Draw.
    slider->SetValueWithoutNotify(degrees);
  }
  std::string shown = degreesFormat;
  Replace(shown, "{value}", std::to_string(static_cast<int>(std::lround(degrees))));
  SetText(fieldOfViewText, shown);
}

void ControlsPage::Open() {
  services::PlayClick(engine());
  SetActive(page, true);
  ShowTab(0);
}

void ControlsPage::Close() {
  services::PlayClick(engine());
  StopListening();
  SetActive(page, false);
}

void ControlsPage::ShowTab(std::int32_t tab) {
  // The awaited cell may be on the tab about to be hidden, so listening ends before the panels
  // change.
  StopListening();
  for (std::size_t i = 0; i < tabPanels.size(); ++i) SetActive(tabPanels[i], static_cast<std::int32_t>(i) == tab);
  for (std::size_t i = 0; i < tabButtons.size(); ++i)
    if (engine::Button* button = tabButtons[i].get())
      SetSprite(button->object().Get<engine::Image>(), static_cast<std::int32_t>(i) == tab ? tabOnImage : tabOffImage);
  SetText(status, idleText);
  Draw();
}

void ControlsPage::Listen(std::size_t row, input::KeyFamily family) {
  services::PlayClick(engine());
  input::KeyCapture* capture = Capture(engine());
  if (!capture || row >= rows.size()) return;
  capture->Listen(family);
  // Only one cell is awaited at a time: a click on another while listening replaces it and
  // restarts the time limit.
  listening_ = Listening{row, family, engine().realTime()};
  Say(family == input::KeyFamily::Pad ? listeningPadText : listeningKeysText, row);
  Draw();
}

// Ends listening without a message: the capture's outcome is taken here and thrown away, so
// TakeKey does not report it to the player.
void ControlsPage::StopListening() {
  if (!listening_) return;
  listening_.reset();
  if (input::KeyCapture* capture = Capture(engine())) {
    capture->CallOff();
    std::optional<input::KeyCode> ignored;
    capture->Take(&ignored);
  }
}

void ControlsPage::OnFrame() {
  // The settings screen went while the page was open: it is closed for the next visit.
  if (engine::GameObject* shown = page.get(); shown && shown->activeSelf() && !shown->activeInHierarchy()) {
    StopListening();
    shown->SetActive(false);
    return;
  }
  if (listening_) TakeKey();
}

void ControlsPage::TakeKey() {
  input::KeyCapture* capture = Capture(engine());
  if (!capture) return;
  // A timeout only calls the capture off; Take below then reports the outcome, so it ends as any
  // other call-off does. With listenSeconds at 5, listening begun at 12 is called off from 17 on.
  if (capture->Listening() && engine().realTime() - listening_->since >= listenSeconds) capture->CallOff();
  std::optional<input::KeyCode> key;
  const input::KeyCapture::State state = capture->Take(&key);
  // Nothing is settled yet: listening_ stays set and the next frame asks again.
  if (state == input::KeyCapture::State::Listening || state == input::KeyCapture::State::Idle) return;
  // Copied out before the reset, as the messages below still need the row.
  const std::size_t row = listening_->row;
  listening_.reset();
  input::KeyBindings* keys = Bindings(engine());
  if (state == input::KeyCapture::State::CalledOff || !key || !keys) {
    Say(calledOffText, row);
    Draw();
    return;
  }
  const std::string& action = rows[row].action;
  const input::KeyBindings::Rebinding done = keys->Rebind(action, *key);
  using Outcome = input::KeyBindings::Rebinding::Outcome;
  switch (done.outcome) {
    case Outcome::Done:
      profile::StoreBinding(engine().Prefs(), *keys, action);
      // A swap changes other actions' keys too, so each of them is stored as well; otherwise the
      // profile would keep their old keys. The message names only the first.
      for (const std::string& other : done.swapped) profile::StoreBinding(engine().Prefs(), *keys, other);
      if (done.swapped.empty()) Say(doneText, row, key);
      else Say(swappedText, row, key, CaptionOf(done.swapped.front()), done.givenBack);
      break;
    case Outcome::Unchanged: Say(unchangedText, row, key); break;
    case Outcome::Reserved: Say(reservedText, row, key); break;
    case Outcome::OnlyKeyOfOther: Say(onlyKeyText, row, key, CaptionOf(done.blocker)); break;
    case Outcome::NotRebindable:
    case Outcome::UnknownKey:
      // Nothing is stored here; the player sees the called-off text and the log tells which action
      // and key it was.
      engine().Log("ControlsPage: " + action + " was not rebound to " + input::KeyName(*key));
      Say(calledOffText, row);
      break;
  }
  Draw();
}

// Fills the marks of a format and shows it as the status: "{action}: {key}" with the caption Jump
// and a key labelled Space gives "Jump: Space". A key that is not given reads as noKeyText.
void ControlsPage::Say(const std::string& format, std::size_t row, std::optional<input::KeyCode> key,
                       const std::string& other, std::optional<input::KeyCode> old) {
  const input::KeyBindings* keys = Bindings(engine());
  const auto label = [&](std::optional<input::KeyCode> k) {
    // Without a bindings service there are no labels, so the key's plain name stands in.
    return !k ? noKeyText : keys ? keys->LabelOf(*k) : input::KeyName(*k);
  };
  std::string text = format;
  Replace(text, "{action}", row < rows.size() ? rows[row].caption : std::string());
  Replace(text, "{key}", label(key));
  Replace(text, "{other}", other);
  Replace(text, "{old}", label(old));
  SetText(status, text);
}

void ControlsPage::ResetToDefaults() {
  services::PlayClick(engine());
  StopListening();
  if (input::KeyBindings* keys = Bindings(engine())) {
    keys->ResetToDefaults();
    // The stored bindings are dropped along with the live ones, so the profile does not keep the
    // old keys.
    profile::ForgetStoredBindings(engine().Prefs(), *keys);
  }
  SetText(status, resetText);
  Draw();
}

void ControlsPage::InvertOn() { SetFlag(StaticKey::InvertLook, true); }
void ControlsPage::InvertOff() { SetFlag(StaticKey::InvertLook, false); }
void ControlsPage::AimAssistOn() { SetFlag(StaticKey::AimAssist, true); }
void ControlsPage::AimAssistOff() { SetFlag(StaticKey::AimAssist, false); }
void ControlsPage::SprintHold() { SetFlag(StaticKey::SprintToggle, false); }
void ControlsPage::SprintToggle() { SetFlag(StaticKey::SprintToggle, true); }

// Stored before Draw, which reads the preference back to light the right button of the pair.
void ControlsPage::SetFlag(std::string_view key, bool on) {
  services::PlayClick(engine());
  engine().Prefs().SetInt(key, on ? 1 : 0);
  Draw();
}

// Stores the rounded and clamped value, then Draw moves the slider to it: 72.4 becomes 72, and a
// value outside the range becomes its nearest end.
void ControlsPage::FieldOfViewChanged(float degrees) {
  const input::KeyBindings* keys = Bindings(engine());
  const input::FieldOfViewRange range = keys ? keys->fieldOfView() : input::FieldOfViewRange{};
  // Whole degrees: the slider's every pixel is not a setting of its own.
  engine().Prefs().SetFloat(StaticKey::FieldOfView, range.Clamp(std::round(degrees)));
  Draw();
}

}  // namespace frontend
