#pragma once
// The scene's parts of the customisation screen, which the cases read to see what it shows.

#include "game/ui/customization_controller.hpp"

class CustomizationControllerTestApi {
public:
    static const CustomizationController::Parts& Parts(const CustomizationController& c) {
        return c.parts_;
    }
};
