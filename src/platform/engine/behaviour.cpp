/*
 * Passes a behaviour's requests on to its engine, which keeps the sequences and timers and runs
 * the stages. Methods asked for by name are looked up in the type's registration first.
 */
#include "platform/engine/behaviour.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace engine {

Engine& Behaviour::engine() const { return object_->engine(); }
ObjectHandle Behaviour::handle() const { return object_->handle(); }

// A destroyed object keeps enable_state_ until its disable stage runs at the end of the frame,
// hence the separate check.
bool Behaviour::IsRunning() const { return enable_state_ && object_ && !object_->IsDestroyed(); }

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Outside a scene only the flag changes; activation reads it later.
  if (!object_ || !object_->InScene() || object_->IsDestroyed()) return;
  if (enabled && created_ && object_->activeInHierarchy() && !enable_state_) engine().EnableBehaviour(*this);
  else if (!enabled && enable_state_) engine().DisableBehaviour(*this);
}

void Behaviour::StartSequence(Sequence sequence) { engine().StartSequence(*this, std::move(sequence)); }

bool Behaviour::StartSequence(std::string_view method_name, const MethodArg& arg) {
  const MethodInfo* method = type_ ? type_->Method(method_name) : nullptr;
  if (!method) {
    engine().Log("No method " + std::string(method_name) + " on " + (type_ ? type_->name : "?"));
    return false;
  }
  // Only a refused call, such as a mismatched argument, gives an error; a method that throws is
  // logged by Invoke and still counts as started.
  if (auto error = engine().Invoke(*this, *method, arg)) {
    engine().Log(*error);
    return false;
  }
  return true;
}

// Only this behaviour's sequences: another behaviour on the same object keeps its own.
void Behaviour::StopAllSequences() { engine().EndSequencesOf(*this); }

bool Behaviour::InvokeRepeating(std::string_view method_name, double delay, double period) {
  const MethodInfo* method = type_ ? type_->Method(method_name) : nullptr;
  // Timers invoke without an argument, so a method that takes one would be refused at every
  // firing.
  if (!method || method->arg != ArgKind::None) {
    engine().Log("No method " + std::string(method_name) + " without arguments on " + (type_ ? type_->name : "?"));
    return false;
  }
  return engine().AddTimer(*this, *method, delay, period);
}

}  // namespace engine
