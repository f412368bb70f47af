#pragma once
// Opens the inline link under a touch on its text in the browser. Only web addresses are
// opened; anything else in a link is ignored with a warning.

#include "engine/core/component.hpp"
#include "engine/ui/event_system.hpp"

class LinkFinder : public engine::Component, public engine::PointerHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
};
