#pragma once
// The privacy notice the boot waits on until the player accepts it once.

#include "engine/core/component.hpp"

class PrivacyScene : public engine::Component {
public:
    bool once = false;
    void AcceptPrivacyPolicy();
};
