#pragma once
// The world-bending controller: the bend every world shader applies to what lies ahead of the
// camera (the slide curving away left, up, right and down). The camera's curve changer sets it;
// switching the controller off straightens the world.

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

class WorldBendController : public Component {
public:
    FLOATWELL_COPYABLE(WorldBendController)

    // World units the world is pushed at 100 units ahead (it grows with the square of distance).
    void SetBend(glm::vec3 bend);
    glm::vec3 bend() const { return bend_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 bend_{0.f};
};

}  // namespace engine
