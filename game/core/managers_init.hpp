#pragma once
// The boot object. It lives in "Core" with every manager below it, brings the managers up one
// per frame in hierarchy order while a progress bar fills, holds the way on at the privacy
// notice until it is accepted, then hands the main-menu load to the scene manager and removes
// itself; the managers' object survives every later scene change.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "game/core/initializable.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Floatwell::Utils {

class ManagersInit : public engine::Component {
public:
    // Authored on the boot object; replaced at boot by every manager found below it. Absent
    // means the boot does nothing at all.
    std::optional<std::vector<engine::Ref<InitializableBehaviour>>> Managers =
        std::vector<engine::Ref<InitializableBehaviour>>{};
    bool needToUnloadPrivacyScene = false;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> text;
    int operationCounter = 0;
    int totalAmountOfOperations = 0;

    void Start() override;
    void InitializeAllManagers();
    void SubscribeToEvents();
    void RaiseEvents();

    // The working list of the running boot (live managers in hierarchy order).
    const std::vector<InitializableBehaviour*>& WorkingList() const { return working_; }

private:
    engine::Routine Boot();
    engine::Routine Progress();
    std::vector<InitializableBehaviour*> working_;
};

}  // namespace Floatwell::Utils
