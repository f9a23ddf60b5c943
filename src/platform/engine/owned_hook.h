#pragma once
// A call one behaviour hands another so the callee can reach back without knowing its caller's
// type or finding it by name. The call lives only as long as its owner does:
//
//   inventory->purchasePopUps.successful.Set(self, [this] { GoToPopUpSuccessfulScreen(); });
//   ...
//   successful();   // does nothing once the menu is gone, or before it was handed over
//
// Setting it again replaces the call (a menu scene loaded again hands over its own).
#include <functional>
#include <utility>

#include "platform/engine/handle.h"

namespace engine {

class Behaviour;

template <typename... Args>
class OwnedHook {
 public:
  void Set(Ref<Behaviour> owner, std::function<void(Args...)> call) {
    owner_ = owner;
    call_ = std::move(call);
  }
  // True when there is a live owner and its call ran.
  bool operator()(Args... args) const {
    if (!owner_ || !call_) return false;
    call_(std::forward<Args>(args)...);
    return true;
  }
  explicit operator bool() const { return owner_ && call_; }

 private:
  Ref<Behaviour> owner_;
  std::function<void(Args...)> call_;
};

}  // namespace engine
