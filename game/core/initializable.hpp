#pragma once
// Manager bases. Every long-lived service of the game is a manager: a component brought up by
// the boot object in four phases, one manager per frame (see ManagersInit), and reached through
// the static Instance of its class.
//
// A manager class names itself for the registration messages:
//   class SaveDataManager : public Floatwell::Utils::InitializableSingleton<SaveDataManager> {
//   public:
//       static constexpr std::string_view kTypeName = "SaveDataManager";
//       void Init() override {
//           if (!Register()) return;
//           ...own set-up...
//           initialized = true;
//       }
//   };

#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace Floatwell::Utils {

class InitializableBehaviour : public engine::Component {
public:
    // False until the manager's own Init has registered it.
    bool initialized = false;

    virtual void Init() {}
    virtual void AfterManagersInit() {}
    virtual void SubscribeToEvents() {}
    virtual void RaiseEvents() {}
    virtual void Clear() {}
};

namespace detail {
// The shared registration of both singleton bases; false when this one may not be the instance.
template <class T>
bool RegisterSingleton(engine::Ref<T>& instance, const engine::Component& self) {
    if (instance) {
        engine::Log::Error("There is already a singleton for " + std::string(T::kTypeName) + "!");
        return false;
    }
    instance = self.GetComponent<T>();
    if (!instance) {
        engine::Log::Error("This should never happen (" + std::string(T::kTypeName) + ")!");
        return false;
    }
    return true;
}
}  // namespace detail

template <class T>
class InitializableSingleton : public InitializableBehaviour {
public:
    static T* Instance() { return instance_.Get(); }

    // Registration alone; managers that do more call Register() first and stop when it fails,
    // so a duplicate never sets itself up over the one that is registered.
    void Init() override {
        if (Register()) initialized = true;
    }
    void Clear() override { instance_.Reset(); }

protected:
    bool Register() { return detail::RegisterSingleton<T>(instance_, *this); }

private:
    static inline engine::Ref<T> instance_;
};

// A plain singleton without boot phases: registers itself when created.
template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static T* Instance() { return instance_.Get(); }
    void Awake() override {
        detail::RegisterSingleton<T>(instance_, *this);
        AfterAwaken();
    }
    virtual void AfterAwaken() {}

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace Floatwell::Utils
