#include "app/ui_probe.hpp"

#include "engine/core/game_object.hpp"

#if __has_include("engine/ui/rect_transform.hpp")
#include "engine/ui/rect_transform.hpp"
#endif

std::optional<glm::vec2> FindPressPoint(const std::string& objectName) {
    engine::GameObject* target = engine::GameObject::Find(objectName);
    if (!target) return std::nullopt;
#if __has_include("engine/ui/rect_transform.hpp")
    if (auto* rect = target->GetComponent<engine::RectTransform>()) {
        auto r = rect->ScreenRect();
        return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
#endif
    return std::nullopt;
}
