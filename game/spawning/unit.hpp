#pragma once
// The base of every pooled piece (blocks and items). A piece is parked by setting IsInPool: it
// turns inactive and moves far behind the slide, where nothing sees or touches it.

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/component.hpp"

class Unit : public engine::Component {
public:
    FLOATWELL_COPYABLE(Unit)

    // Where parked pieces wait: 100000 units behind the origin.
    static constexpr glm::vec3 kParkingPosition{0.f, 0.f, -100000.f};

    // The name of the pool the piece belongs to.
    std::string spawnId;
    bool isInPool = false;

    bool IsInPool() const { return isInPool; }
    // In play exactly when false; parking also moves the piece to the parking position.
    void IsInPool(bool value);
    // Marks the piece parked and shows or hides it where it is.
    void SetIsInPool(bool _isVisible);
};
