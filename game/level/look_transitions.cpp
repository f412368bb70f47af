/*
 * Builds a blend material from a copy of the template, filled with properties read from the old
 * and the new look. Both public functions get their copy from NewBlend and then set the inputs of
 * their own kind of surface. If any material is missing, the new look itself is returned instead
 * of a blend.
 */
#include "game/level/look_transitions.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace {

engine::MaterialPtr NewBlend(const engine::MaterialPtr& blendTemplate,
                             const engine::MaterialPtr& first, const engine::MaterialPtr& second) {
    if (!blendTemplate || !first || !second) {
        engine::Log::Error("Error: a look transition is missing its blend template or a look");
        return second;
    }
    engine::MaterialPtr blend = blendTemplate->Copy();
    // Named after both looks so a run's looks can be read back (tools, logs).
    blend->SetName(first->Name() + ">" + second->Name());
    return blend;
}

}  // namespace

engine::MaterialPtr MakeWaterTransition(const engine::MaterialPtr& blendTemplate,
                                        const engine::MaterialPtr& first,
                                        const engine::MaterialPtr& second) {
    engine::MaterialPtr blend = NewBlend(blendTemplate, first, second);
    // Getting second back means there is no copy to fill. Going on would overwrite the new look's
    // own material, or use a null pointer.
    if (blend == second) return blend;
    blend->SetTexture("_TextureSample1", first->GetTexture("_Texture1"));
    blend->SetTexture("_TextureSample0", second->GetTexture("_Texture1"));
    blend->SetVector("_SpeedPanner1", first->GetVector("_SpeedPanner"));
    blend->SetFloat("_FresnelScale", first->GetFloat("_FresnelScale"));
    blend->SetFloat("_FresnelPower", first->GetFloat("_FresnelPower"));
    blend->SetColor("_Color0", first->GetColor("_Color0"));
    blend->SetColor("_Color1", second->GetColor("_Color0"));
    return blend;
}

engine::MaterialPtr MakeSlideTransition(const engine::MaterialPtr& blendTemplate,
                                        const engine::MaterialPtr& first,
                                        const engine::MaterialPtr& second) {
    engine::MaterialPtr blend = NewBlend(blendTemplate, first, second);
    if (blend == second) return blend;
    // The samples are assigned the other way round from the water blend: here _TextureSample0
    // holds the old look and _TextureSample1 the new one.
    blend->SetTexture("_TextureSample0", first->GetTexture("_Sky2"));
    blend->SetTexture("_TextureSample1", second->GetTexture("_Sky2"));
    return blend;
}
