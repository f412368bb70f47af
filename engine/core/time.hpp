#pragma once
// Frame clock. Game time is scaled by `timeScale` (0 pauses it); real time is not. Gameplay
// reads the clock it is handed here, never the wall clock, so headless runs repeat exactly.

#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;           // game time since start, scaled
    double unscaledTime = 0;   // real time since start, as the host's frames report it
    float deltaTime = 0;       // this frame, scaled
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;  // a stalled frame never advances the game by more
    double fixedTime = 0;
    uint64_t frameCount = 0;
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
double timeAsDouble();
double unscaledTimeAsDouble();
float timeScale();
void SetTimeScale(float scale);
float fixedDeltaTime();
uint64_t frameCount();
}  // namespace Time

}  // namespace engine
