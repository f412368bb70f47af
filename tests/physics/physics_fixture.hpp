/*
 * Builds small scenes in a runtime of their own and records what physics reports about them.
 * Objects are placed first, then a step delivers trigger entries into `enters`, while casts answer
 * directly with names. All listening objects share that one list, so a test can compare the order
 * of entries across objects.
 */
#pragma once
// A fresh runtime with a physics world, and the few kinds of objects the physics cases build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"

namespace physics_test {

using namespace engine;

// Writes down every trigger entry its object gets, as "receiver<-other".
class EnterLog : public Component {
public:
    // Not owned; must be set before the first entry arrives, since the handler uses it unchecked.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& other) override {
        log->push_back(gameObject().name() + "<-" + other.gameObject().name());
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    Runtime rt;
    // Has to stay below `rt`: members initialise in declaration order and this one calls into it.
    PhysicsSystem& physics = rt.AddSystem<PhysicsSystem>();
    std::vector<std::string> enters;

    SphereCollider* Sphere(const std::string& name, const glm::vec3& at, float radius,
                           bool trigger = false, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        // A world position even under a parent: with an unturned, unscaled parent at z = 300, z =
        // 308 gives a local z of 8.
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->isTrigger = trigger;
        return c;
    }
    BoxCollider* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                     bool trigger = false, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->isTrigger = trigger;
        return c;
    }
    // A moving body with one sphere collider, logging its entries.
    GameObject* Body(const std::string& name, const glm::vec3& at, float radius,
                     bool trigger = false) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<Rigidbody>();
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->isTrigger = trigger;
        Listen(go);
        return go;
    }
    // Sphere and Box objects log nothing until passed here; a second call on the same object would
    // record each entry twice.
    void Listen(GameObject* go) { go->AddComponent<EnterLog>()->log = &enters; }

    // One frame of one fixed step.
    void Step() { rt.Frame(0.02f); }

    std::vector<std::string> CastNames(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                       float dist) {
        std::vector<std::string> names;
        // Keeps the order of the hits, so comparing the names checks the sorting too.
        for (const RaycastHit& h : Physics::SphereCastAll(origin, radius, dir, dist))
            names.push_back(h.gameObject().name());
        return names;
    }
};

using Names = std::vector<std::string>;

}  // namespace physics_test
