/*
 * Copies only the alpha in LateUpdate, and changes nothing when the parent or either graphic is
 * missing.
 */
#include "game/world/alpha_link.hpp"

#include "engine/ui/graphic.hpp"

namespace world {

void AlphaLink::LateUpdate() {
    auto* own = GetComponent<engine::Graphic>();
    engine::GameObject* parent = gameObject().parent();
    auto* source = parent ? parent->GetComponent<engine::Graphic>() : nullptr;
    if (own && source) own->color.a = source->color.a;
}

}  // namespace world
