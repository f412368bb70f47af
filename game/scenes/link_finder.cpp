#include "game/scenes/link_finder.hpp"

#include "engine/core/app_info.hpp"
#include "engine/ui/text.hpp"

void LinkFinder::OnPointerDown(engine::PointerEventData& eventData) {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    int link = text->FindIntersectingLink(eventData.position);
    if (link < 0) return;
    // OpenURL refuses (with a warning) anything but an http or https address.
    engine::Application::OpenURL(text->LinkId(link));
}
