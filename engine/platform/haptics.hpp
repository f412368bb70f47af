#pragma once
// Rumble in the player's hands: a game controller's motors on the desktop, the phone's vibrator
// on a phone (a host there hands the runtime its own Haptics that calls the platform's vibrate).
// The runtime always holds one. Headless, and wherever nothing can rumble, it is the logged one:
// it moves nothing and writes a "rumble" event, so scripts and tests can see what was felt.

#include <memory>

namespace engine {

class Haptics {
public:
    virtual ~Haptics() = default;
    // Rumbles at `strength` (0..1) for `seconds`; a new rumble replaces the one under way.
    virtual void Rumble(float strength, float seconds) = 0;
};

// Moves nothing; writes the event every Haptics writes.
class LoggedHaptics : public Haptics {
public:
    void Rumble(float strength, float seconds) override;
};

// The "rumble" event of a rumble asked for, whatever it reached.
void LogRumble(float strength, float seconds);

namespace Handheld {
// Through the current runtime's haptics.
void Rumble(float strength, float seconds);
}  // namespace Handheld

}  // namespace engine
