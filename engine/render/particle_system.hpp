#pragma once
// Particles simulated on the CPU (the same headless and in a window) and drawn as camera-facing
// quads. Each system draws from its own random source, so effects never disturb the game's
// seeded random sequence.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

namespace engine {

class ParticleSystem : public Component {
public:
    FLOATWELL_COPYABLE(ParticleSystem)
    ~ParticleSystem() override;

    struct MainModule {
        Color startColor = Color::White();
        float startLifetime = 1.f;
        float startSpeed = 20.f;
        float startSize = 2.f;
        float duration = 1.f;  // of one cycle; emission stops after it unless looping
        bool loop = false;
        bool playOnAwake = false;
        float gravity = 0.f;  // world units per second squared, downwards
        int maxParticles = 256;
    };
    struct Burst {
        float time = 0.f;  // seconds into the cycle
        int count = 10;
    };
    struct Particle {
        glm::vec3 position{0};
        glm::vec3 velocity{0};
        Color color;
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    MainModule main;
    float emissionRate = 0.f;  // particles per second while emitting
    std::vector<Burst> bursts;
    // Particles leave along `direction` (local), spread up to `spreadAngle` degrees around it
    // (180: every way), from a sphere of `shapeRadius`.
    glm::vec3 direction{0, 1, 0};
    float spreadAngle = 180.f;
    float shapeRadius = 0.f;
    // Size at the end of a particle's life, as a share of its start size; particles fade out.
    float endSizeFactor = 0.5f;
    bool additive = true;
    TexturePtr texture;  // null: a soft round dot

    void Play(bool withChildren = true);
    // Stops emitting (isPlaying turns false); the particles already out live on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // From Play until Stop, or until a cycle that does not loop has emitted and its particles died.
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    void Emit(int count);
    // Advances the simulation (game time, like the rest of the scene).
    void Simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Spawn();
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.f;
    float emitCarry_ = 0.f;
    size_t nextBurst_ = 0;
    std::minstd_rand rng_{12345u};
};

}  // namespace engine
