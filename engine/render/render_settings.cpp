/*
 * Holds the one shared settings object; Reset assigns into it, so references to it stay valid.
 */
#include "engine/render/render_settings.hpp"

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Current() = RenderSettings{};
}

}  // namespace engine
