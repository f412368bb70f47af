/*
 * Spawns, moves and expires the particles of one effect. Play starts a cycle, Update passes the
 * frame's time step to Simulate, and Simulate ages the existing particles before it spawns bursts
 * and the steady stream through Emit. playing_ spans the whole effect and emitting_ only its
 * spawning phase, so a one-shot effect plays on until its last particle dies. The object's
 * transform is read only at spawn, so particles already out do not follow it.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/render/enabled_list.hpp"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Walks the object and its children in place: playing a burst mid-run must not allocate a list.
template <class F>
void ForSystemsBelow(const GameObject& object, F& f) {
    for (const auto& c : object.components())
        if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
    for (const auto& child : object.children()) ForSystemsBelow(*child, f);
}

// With children, this visits all systems on the object itself and below it; without, just `self`,
// even if its object holds several.
template <class F>
void ForSystems(ParticleSystem& self, bool withChildren, F&& f) {
    if (!withChildren) {
        f(self);
        return;
    }
    ForSystemsBelow(self.gameObject(), f);
}
}  // namespace

ParticleSystem::~ParticleSystem() {
    EnabledList<ParticleSystem>::Remove(this);
}

void ParticleSystem::Awake() {
    // The seed depends on the slot index alone, so a system in the same slot repeats its random
    // sequence.
    rng_.seed(static_cast<uint32_t>(SlotIndex() * 2654435761u + 1u));
    // Spawn stops at maxParticles, so the list does not reallocate mid-effect unless that limit is
    // raised later. The minimum of 1 keeps a negative limit from becoming a huge size.
    particles_.reserve(static_cast<size_t>(std::max(1, main.maxParticles)));
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
    EnabledList<ParticleSystem>::Add(this);
}

void ParticleSystem::OnDisable() {
    EnabledList<ParticleSystem>::Remove(this);
    particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) {
        // A system still emitting is left alone; one that was stopped or is only fading out starts
        // a new cycle, and its old particles stay.
        if (p.playing_ && p.emitting_) return;
        p.playing_ = true;
        p.emitting_ = true;
        p.cycleTime_ = 0.f;
        p.emitCarry_ = 0.f;
        p.nextBurst_ = 0;
        // Simulate walks the bursts with a single forward index, so an early burst behind a later
        // one would be held up.
        std::sort(p.bursts.begin(), p.bursts.end(),
                  [](const Burst& a, const Burst& b) { return a.time < b.time; });
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSystems(*this, withChildren, [clear](ParticleSystem& p) {
        // Particles already out still age and die, because Simulate moves them before it looks at
        // playing_.
        p.playing_ = false;
        p.emitting_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(*this, withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

float ParticleSystem::Random01() {
    return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Particle p;
    // A direction within the spread cone around `direction`.
    glm::vec3 axis =
        glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    float cosMax = std::cos(std::clamp(spreadAngle, 0.f, 180.f) * kPi / 180.f);
    // An even draw of the cosine spreads directions evenly over the cone's cap; an even draw of
    // the angle would crowd them around the axis. At 180 degrees cosMax is -1 and every direction
    // is possible.
    float cosT = 1.f - Random01() * (1.f - cosMax);
    float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
    float phi = Random01() * 2.f * kPi;
    // The helper must not be nearly parallel to the axis, or the cross product would shrink
    // towards zero and could not be normalized.
    glm::vec3 helper = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, helper));
    glm::vec3 v = glm::cross(axis, u);
    glm::vec3 local = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
    glm::vec3 dir = transform().TransformDirection(local);
    // The offset follows the particle's own direction, so it always flies away from the centre.
    p.position = transform().position() + dir * (shapeRadius * Random01());
    p.velocity = dir * main.startSpeed;
    p.color = main.startColor;
    p.size = main.startSize;
    p.lifetime = std::max(0.01f, main.startLifetime);
    particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= main.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    float before = cycleTime_;
    cycleTime_ += dt;
    if (!emitting_) {
        // A finished cycle still plays until its last particle is gone.
        if (particles_.empty()) playing_ = false;
        return;
    }
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
        Emit(bursts[nextBurst_++].count);
    // Counts only the part of the step inside the cycle: with duration 1, a step from 0.9 to 1.1
    // emits for 0.1 seconds.
    float emitting = std::min(cycleTime_, main.duration) - std::min(before, main.duration);
    if (main.loop) emitting = dt;
    emitCarry_ += emissionRate * std::max(0.f, emitting);
    int whole = static_cast<int>(emitCarry_);
    // The fraction carries over: at 10 per second and 60 steps a second each step adds about 0.17,
    // so a particle appears roughly every sixth step. Without the carry none would.
    emitCarry_ -= static_cast<float>(whole);
    Emit(whole);
    if (cycleTime_ >= main.duration) {
        if (main.loop) {
            // Keeps the overshoot, so 1.05 in a one-second cycle goes on from 0.05 and loops do
            // not drift. The floor avoids fmod by zero, which gives NaN.
            cycleTime_ = std::fmod(cycleTime_, std::max(main.duration, 1e-3f));
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Runtime::Current().time().deltaTime);
}

}  // namespace engine
