#pragma once
// Dresses a character model in another scene from the stored worn items when it starts: the
// accessory on its anchor, the float's material and a fresh copy of the shared body material
// (which carries the worn shoes and pants). Then it switches itself off.

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "game/content/jelbo_dressing.hpp"

namespace engine {
class MeshRenderer;
}  // namespace engine

class DressCharacter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> trAccessoryPos;  // the accessory's anchor
    engine::Ref<engine::MeshRenderer> meshRendererBody;
    engine::Ref<engine::MeshRenderer> meshRendererFloat;
    const Floatwell::Configs::JelboDressingScriptable* floatsPartInfo = nullptr;
    const Floatwell::Configs::JelboDressingScriptable* accessoryInfo = nullptr;
    // The shared body material ("JelboPlayerMaterial"); its shoes and pants are copied.
    engine::MaterialPtr bodyMaterial;

    void Start() override;
};
