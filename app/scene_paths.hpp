#pragma once
// Objects of the loaded scenes by path: names from the root joined by "/", walked in hierarchy
// order (scenes in load order, the objects kept across loads last; parents before children,
// siblings in order). Scripts press objects by a path ending and dump what a scene holds.

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {
class GameObject;
}

// Whether `path` is `ending` or ends with "/" + `ending` (whole names only: "Button" matches
// "Row/Button", not "Row/PlayButton").
bool PathEndsWith(std::string_view path, std::string_view ending);

// The first object, active in its hierarchy, whose path ends with `ending`; null if none.
engine::GameObject* FindByPathEnding(std::string_view ending);

// Every object of the loaded scenes, in hierarchy order: {"scene", "path", "active" (in
// hierarchy), "pos" (world [x, y, z])} and, where the object has one, "tag", "rect" (a widget's
// screen rectangle [x, y, width, height] in pixels), "text" (as written, tags included),
// "interactable" and "fill" (a filled image's amount or a slider's value).
nlohmann::json DumpLoadedScenes();
