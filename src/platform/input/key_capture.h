#pragma once
// A key asked for: the controls page listens for the next key, mouse button, wheel notch or
// controller button of one family, and the player's input gives it the next one before anything
// else hears it. A key of the other family, or a finger, calls the listening off.
#include <cstdint>
#include <optional>

#include "platform/input/keys.h"

namespace input {

class KeyCapture {
 public:
  enum class State { Idle, Listening, Caught, CalledOff };

  void Listen(KeyFamily family) {
    state_ = State::Listening;
    family_ = family;
    caught_.reset();
  }
  void CallOff() { state_ = state_ == State::Listening ? State::CalledOff : State::Idle; }
  bool Listening() const { return state_ == State::Listening; }
  KeyFamily family() const { return family_; }

  // From the player's input: a key went down (or a wheel notch, or a finger: nullopt) while
  // listening; true when it was taken (it then goes nowhere else).
  bool Offer(std::optional<KeyCode> key) {
    if (!Listening()) return false;
    if (key && FamilyOf(*key) == family_) {
      caught_ = *key;
      state_ = State::Caught;
    } else {
      state_ = State::CalledOff;
    }
    return true;
  }

  // What came of the listening, once: Caught with the key, or CalledOff; Idle and Listening
  // otherwise. Reading an end returns to Idle.
  State Take(std::optional<KeyCode>* key) {
    const State now = state_;
    if (now == State::Caught || now == State::CalledOff) {
      *key = caught_;
      state_ = State::Idle;
    }
    return now;
  }

 private:
  State state_ = State::Idle;
  KeyFamily family_ = KeyFamily::KeyboardMouse;
  std::optional<KeyCode> caught_;
};

}  // namespace input
