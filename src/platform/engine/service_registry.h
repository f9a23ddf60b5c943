#pragma once
// The platform services an application hands to its game code (sound kit, ad network,
// analytics service, ...), one of each type, reached from any behaviour through its engine.
#include <map>
#include <typeindex>

namespace engine {

class ServiceRegistry {
 public:
  // Not owned: the application keeps the service alive as long as the engine.
  template <class T>
  void Provide(T* service) { services_[std::type_index(typeid(T))] = service; }
  // nullptr when the application has none (a test that does not need it).
  template <class T>
  T* Get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

 private:
  std::map<std::type_index, void*> services_;
};

}  // namespace engine
