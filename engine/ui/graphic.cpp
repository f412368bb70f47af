/*
 * Looks up a graphic's canvas afresh on each call, caching nothing.
 */
#include "engine/ui/graphic.hpp"

#include "engine/ui/canvas.hpp"

namespace engine {

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
