/*
 * Turns a path ending into the centre of the matching object's on-screen rectangle, or nullopt
 * when nothing matches or the object has no RectTransform.
 */
#include "app/ui_probe.hpp"

#include "app/scene_paths.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

std::optional<glm::vec2> FindPressPoint(const std::string& pathEnding) {
    engine::GameObject* target = FindByPathEnding(pathEnding);
    if (!target) return std::nullopt;
    auto* rect = target->GetComponent<engine::RectTransform>();
    if (!rect) return std::nullopt;
    engine::UiRect r = rect->ScreenRect();
    return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}
