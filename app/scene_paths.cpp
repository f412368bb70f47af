/*
 * Walks the object trees of the loaded scenes depth first and hands each object to a visitor
 * together with its path. The search for a path ending and the scene dump are both such visitors:
 * the first stops the walk at its match, the second lets it run to the end. One path string is
 * shared by the whole walk, grown on the way down and cut back on the way up.
 */
#include "app/scene_paths.hpp"

#include <functional>
#include <string>

#include "engine/core/find.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"

namespace {

// Calls `visit(object, path)` for every object in hierarchy order until it returns true.
bool Walk(engine::GameObject& object, std::string& path,
          const std::function<bool(engine::GameObject&, const std::string&)>& visit) {
    // The length on entry is both the test for a root, which gets no leading "/", and the point to
    // cut back to. With "Row" in the buffer, a child "Button" makes it "Row/Button" and leaves
    // "Row" for its next sibling.
    const size_t start = path.size();
    if (start > 0) path += '/';
    path += object.name();
    bool stop = visit(object, path);
    for (size_t i = 0; !stop && i < object.children().size(); ++i)
        stop = Walk(*object.children()[i], path, visit);
    // Done on a stopped walk too, so the buffer leaves as it came.
    path.resize(start);
    return stop;
}

void WalkLoadedScenes(
    const std::function<bool(engine::Scene&, engine::GameObject&, const std::string&)>& visit) {
    std::string path;
    for (engine::Scene* scene : engine::AllLoadedScenes()) {
        for (int i = 0; i < scene->rootCount(); ++i) {
            // A visitor's true ends the walk over all scenes, not just this root.
            if (Walk(*scene->GetRoot(i), path, [&](engine::GameObject& o, const std::string& p) {
                    return visit(*scene, o, p);
                }))
                return;
        }
    }
}

}  // namespace

bool PathEndsWith(std::string_view path, std::string_view ending) {
    if (ending.empty() || path.size() < ending.size()) return false;
    if (path.substr(path.size() - ending.size()) != ending) return false;
    // The character before the ending must be a separator: for "Row/Button" and "Button" that is
    // index 10 - 6 - 1 = 3, the "/". Equal lengths are tested first, since the index would wrap
    // below zero.
    return path.size() == ending.size() || path[path.size() - ending.size() - 1] == '/';
}

engine::GameObject* FindByPathEnding(std::string_view ending) {
    engine::GameObject* found = nullptr;
    WalkLoadedScenes([&](engine::Scene&, engine::GameObject& o, const std::string& path) {
        // An inactive match is passed over and the walk goes on, so a later active object with the
        // same ending is still found.
        if (o.activeInHierarchy() && PathEndsWith(path, ending)) found = &o;
        return found != nullptr;
    });
    return found;
}

nlohmann::json DumpLoadedScenes() {
    nlohmann::json objects = nlohmann::json::array();
    WalkLoadedScenes([&](engine::Scene& scene, engine::GameObject& o, const std::string& path) {
        const glm::vec3 p = o.transform().position();
        nlohmann::json entry = {{"scene", scene.name()},
                                {"path", path},
                                {"active", o.activeInHierarchy()},
                                {"pos", {p.x, p.y, p.z}}};
        if (!o.CompareTag("Untagged")) entry["tag"] = o.tag();
        if (auto* rect = o.GetComponent<engine::RectTransform>()) {
            const engine::UiRect r = rect->ScreenRect();
            entry["rect"] = {r.x, r.y, r.width, r.height};
        }
        if (auto* text = o.GetComponent<engine::Text>()) entry["text"] = text->text;
        if (auto* selectable = o.GetComponent<engine::Selectable>())
            entry["interactable"] = selectable->interactable;
        // A slider's value takes precedence over a filled image on the same object.
        if (auto* slider = o.GetComponent<engine::Slider>()) {
            entry["fill"] = slider->value;
        } else if (auto* image = o.GetComponent<engine::Image>();
                   image && image->type == engine::Image::Type::Filled) {
            entry["fill"] = image->fillAmount;
        }
        objects.push_back(std::move(entry));
        return false;
    });
    return objects;
}
