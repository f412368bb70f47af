/*
 * Switches a pooled piece between play and parking, keeping its flag and active state together.
 */
#include "game/spawning/unit.hpp"

void Unit::IsInPool(bool value) {
    isInPool = value;
    gameObject().SetActive(!value);
    if (value) transform().SetPosition(kParkingPosition);
}

void Unit::SetIsInPool(bool _isVisible) {
    isInPool = true;
    gameObject().SetActive(_isVisible);
}
