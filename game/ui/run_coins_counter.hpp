#pragma once
// The coins this run has taken, on the HUD under the saved balance, so a new player sees them
// pile up. The number ticks up toward the score's coins rather than jumping: at least
// kTicksPerSecond coins a second, faster when far behind, so each coin shows as a tick and a
// triple coin or a quick line of them never lags. Each tick pops the number. It counts in the
// score's `coinsToDisplay`, which the HUD resets when the run starts.
//
// When it runs in the frame: Update, after the pickups of the player's Update.

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

class RunCoinsCounter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> coinsText;  // shows "+N"

    static constexpr float kTicksPerSecond = 30.f;
    // A gap of more coins than this is closed within 1 / kCatchUpRate seconds.
    static constexpr float kCatchUpRate = 6.f;
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kPopScale = 1.3f;

    void Update() override;

    // How many coins the counter moves on in `dt` seconds with `gap` coins still to show, and
    // what is left of a tick for the next frame (`carry`, in coins, below 1).
    static int Ticks(int gap, float dt, float& carry);

private:
    int shown_ = -1;
    float carry_ = 0.f;
    float pop_ = 0.f;
};
