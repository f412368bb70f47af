/*
 * Dresses a model once, as it starts, in the stored accessory and float and the current shoes and
 * pants. The accessory and float are looked up in their catalogues, while the shoes and pants come
 * with a copy of the body material. Missing parts are skipped one by one.
 */
#include "game/ui/dress_character.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/core/save_data_manager.hpp"

namespace {

// Returns null for a missing or empty catalogue, and entry 0 for an index out of range: 7 in a
// catalogue of 5 gives entry 0.
const Floatwell::Configs::DressInfo* Entry(const Floatwell::Configs::JelboDressingScriptable* c,
                                           int index, const char* what) {
    if (!c || c->info.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(c->info.size())) {
        engine::Log::Warning(std::string("DressCharacter: stored ") + what + " index " +
                             std::to_string(index) + " is outside its catalogue of " +
                             std::to_string(c->info.size()) + "; wearing entry 0");
        index = 0;
    }
    return &c->info[index];
}

}  // namespace

void DressCharacter::Start() {
    const int a = SaveDataManager::GetData(INT_Data::ACCESSORY_PART_INDEX);
    const int f = SaveDataManager::GetData(INT_Data::FLOAT_PART_INDEX);
    if (const auto* hat = Entry(accessoryInfo, a, "accessory");
        hat && hat->accessoryObj && trAccessoryPos) {
        engine::GameObject* o = engine::Instantiate(*hat->accessoryObj, trAccessoryPos.Get());
        o->transform().SetLocalPosition(glm::vec3(0.f));
        o->transform().SetLocalRotation(hat->accessoryObj->transform().localRotation());
        o->SetActive(true);
    }
    if (const auto* ring = Entry(floatsPartInfo, f, "float");
        ring && ring->material && meshRendererFloat)
        meshRendererFloat->materials = {ring->material};
    // A copy, so this model keeps today's shoes and pants whatever the shared material does next.
    if (bodyMaterial && meshRendererBody) {
        if (meshRendererBody->materials.empty()) meshRendererBody->materials.resize(1);
        meshRendererBody->materials[0] = bodyMaterial->Copy();
    }
    // The dressing is done once, so the component switches itself off.
    SetEnabled(false);
}
