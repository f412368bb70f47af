/*
 * Passes rumble requests to the current runtime's haptics, and turns each logged one into an
 * event.
 */
#include "engine/platform/haptics.hpp"

#include <algorithm>

#include "engine/core/event_log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

void LogRumble(float strength, float seconds) {
    events::Event(events::EventKind::RUMBLE)
        .Field("strength", strength)
        .Field("seconds", seconds)
        .Emit();
}

void LoggedHaptics::Rumble(float strength, float seconds) {
    LogRumble(strength, seconds);
}

namespace Handheld {
void Rumble(float strength, float seconds) {
    // Bounds the input before the virtual call: strength 1.5 becomes 1, and -2 seconds becomes 0.
    Runtime::Current().haptics().Rumble(std::clamp(strength, 0.f, 1.f), std::max(seconds, 0.f));
}
}  // namespace Handheld

}  // namespace engine
