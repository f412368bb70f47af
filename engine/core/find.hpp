#pragma once
// Finding components across every loaded scene (survivors included), in load order.

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

inline std::vector<Scene*> AllLoadedScenes() {
    auto& sm = Runtime::Current().scenes();
    auto scenes = sm.LoadedScenes();
    if (sm.SurvivorScene()) scenes.push_back(sm.SurvivorScene());
    return scenes;
}

// The first active component of type T, or null.
template <class T>
T* FindObjectOfType() {
    for (Scene* s : AllLoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Scene* s : AllLoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(false)) out.push_back(t);
    return out;
}

}  // namespace engine
