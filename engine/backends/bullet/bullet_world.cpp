#include "engine/backends/bullet/bullet_world.hpp"

#include <algorithm>
#include <cmath>

#include "engine/backends/bullet/bullet_memory.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
// The smallest size a shape gets: Bullet's convex queries need a body with some volume, and an
// object scaled to zero (a tween starting from nothing) must not break them.
constexpr float kMinExtent = 1e-4f;
// Bullet's usual convex margin; thin boxes get a tenth of their thinnest half-extent instead.
constexpr float kBoxMargin = 0.04f;
// The share of the broadphase's leaves re-inserted each fixed step, in percent: Bullet's own
// figure for its moving objects.
constexpr int kRebalancePercent = 1;
// More colliders than a run has in the world at once (four blocks with their items, the player
// and its volumes: under 200).
constexpr int kWarmColliders = 512;
// A few algorithms and manifolds are alive at once (one contact test at a time); the default
// pools of 4096 each would cost megabytes per world.
constexpr int kPoolSize = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
    RouteBulletMemory();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

// The collider's world pose, walking up the hierarchy once: the centre goes through every
// level's position, rotation and scale exactly as a point does; rotation and scale compose
// level by level (the lossy scale). Cheaper than building a matrix per level, and every
// collider is posed this way each fixed step and before each cast.
struct WorldPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

WorldPose PoseOf(const Transform& t, const glm::vec3& center) {
    WorldPose pose{center, glm::quat(1.f, 0.f, 0.f, 0.f), glm::vec3(1.f)};
    for (const Transform* level = &t; level; level = level->parent()) {
        pose.position =
            level->localPosition() + level->localRotation() * (level->localScale() * pose.position);
        pose.rotation = level->localRotation() * pose.rotation;
        pose.scale = level->localScale() * pose.scale;
    }
    pose.scale = glm::abs(pose.scale);
    return pose;
}

// Whether the object, or any of its parents, changed after `stamp` of the transforms' clock.
bool MovedSince(const GameObject& object, uint64_t stamp) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->transform().changeStamp() > stamp) return true;
    return false;
}

void PrepareObject(btCollisionObject& o) {
    // Game code moves everything: no object is static to Bullet, and none ever sleeps.
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.forceActivationState(DISABLE_DEACTIVATION);
}
}  // namespace

void SizedBoxShape::SetHalfExtents(const btVector3& half) {
    const btScalar margin = std::min<btScalar>(kBoxMargin, half.minAxis() * btScalar(0.1));
    m_collisionMargin = margin;
    m_implicitShapeDimensions = half - btVector3(margin, margin, margin);
}

PhysicsSystem::Impl::Impl()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>(&pairCache)),
      world(std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(),
                                               configuration.get())) {
    boxSphere.m_swapped = true;
    dispatcher->registerClosestPointsCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                &sphereBox);
    dispatcher->registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                &boxSphere);
    dispatcher->registerClosestPointsCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox);
    // The broadphase would look for new pairs on every move; there is no pair cache to fill.
    broadphase->m_deferedcollide = true;
    castObject.setCollisionShape(&castShape);
    castObject.setUserIndex(-1);
    PrepareObject(castObject);
    slots.reserve(256);
    active.reserve(256);
    leaving.reserve(256);
    found.reserve(64);
    swept.reserve(64);
    candidates.reserve(64);
    hits.reserve(64);
    Warm();
}

void PhysicsSystem::Impl::Warm() {
    // Objects that join the world get a broadphase proxy and tree nodes, given back when they
    // leave; made for as many colliders as a run has in play at once and given back now, they
    // wait on the small-block lists, so that joining costs no heap during a run.
    btSphereShape shape(1.f);
    std::vector<btCollisionObject> objects(kWarmColliders);
    for (btCollisionObject& o : objects) {
        o.setCollisionShape(&shape);
        o.setUserIndex(-1);
        world->addCollisionObject(&o);
    }
    for (btCollisionObject& o : objects) world->removeCollisionObject(&o);
}

PhysicsSystem::Impl::~Impl() {
    for (auto& s : slots) {
        if (s->added) world->removeCollisionObject(&s->object);
        if (s->collider) {
            s->collider->handle_.system = nullptr;
            s->collider->handle_.slot = -1;
        }
    }
}

PhysicsSlot* PhysicsSystem::Impl::Live(int slot, uint32_t id) const {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return nullptr;
    PhysicsSlot* s = slots[slot].get();
    return s->collider && s->inWorld && s->id == id ? s : nullptr;
}

int PhysicsSystem::Impl::NewSlot(Collider* c) {
    const bool sphere = dynamic_cast<SphereCollider*>(c) != nullptr;
    if (!sphere && !dynamic_cast<BoxCollider*>(c)) {
        Log::Warning("Physics: only sphere and box colliders take part; ignoring a collider on " +
                     c->gameObject().name());
        return -1;
    }
    int index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<int>(slots.size());
        slots.push_back(std::make_unique<PhysicsSlot>());
        // Every collider may be in Bullet's world at once: its list never grows during play.
        world->getCollisionObjectArray().reserve(static_cast<int>(slots.capacity()));
    }
    PhysicsSlot& s = *slots[index];
    if (!s.shape || s.sphere != sphere) {
        if (sphere) {
            s.shape = std::make_unique<btSphereShape>(0.5f);
        } else {
            s.shape = std::make_unique<SizedBoxShape>();
        }
    }
    s.sphere = sphere;
    s.collider = c;
    s.inWorld = false;
    s.posed = false;
    s.shapeVersion = -1;
    s.scale = glm::vec3(-1.f);
    s.body = nullptr;
    s.hasPrevious = false;
    s.object.setCollisionShape(s.shape.get());
    s.object.setUserIndex(index);
    PrepareObject(s.object);
    return index;
}

void PhysicsSystem::Impl::Sync(PhysicsSlot& s) {
    const Collider& c = *s.collider;
    // Most colliders stand still: nothing about them changed since they were last posed.
    if (s.posed && s.shapeVersion == c.shapeVersion() && s.center == c.center &&
        !MovedSince(c.gameObject(), s.posedAt)) {
        return;
    }
    const bool wasPosed = s.posed;
    s.posed = true;
    s.posedAt = Transform::ChangeClock();
    s.center = c.center;
    const WorldPose pose = PoseOf(c.transform(), c.center);
    const glm::vec3& scale = pose.scale;

    // A transform set to what it was already is no move.
    if (wasPosed && s.shapeVersion == c.shapeVersion() && s.scale == scale &&
        s.position == pose.position && s.rotation == pose.rotation) {
        return;
    }
    s.position = pose.position;
    s.rotation = pose.rotation;
    if (s.shapeVersion != c.shapeVersion() || s.scale != scale) {
        s.shapeVersion = c.shapeVersion();
        s.scale = scale;
        if (s.sphere) {
            // A sphere stays a sphere: it takes the largest axis of a non-uniform scale.
            const float r = static_cast<const SphereCollider&>(c).radius() *
                            std::max({scale.x, scale.y, scale.z});
            static_cast<btSphereShape&>(*s.shape).setUnscaledRadius(std::max(r, kMinExtent));
        } else {
            const glm::vec3 half =
                glm::max(glm::abs(static_cast<const BoxCollider&>(c).size()) * scale * 0.5f,
                         glm::vec3(kMinExtent));
            static_cast<SizedBoxShape&>(*s.shape).SetHalfExtents(ToBt(half));
        }
    }
    s.object.setWorldTransform(
        btTransform(ToBt(glm::normalize(pose.rotation)), ToBt(pose.position)));
    if (s.added) {
        world->updateSingleAabb(&s.object);
    } else {
        world->addCollisionObject(&s.object);
        s.added = true;
    }
}

void PhysicsSystem::Impl::Leave(PhysicsSlot& s) {
    if (!s.added) return;
    world->removeCollisionObject(&s.object);
    s.added = false;
}

void PhysicsSystem::Impl::Rebalance() {
    btDbvt& tree = broadphase->m_sets[0];
    tree.optimizeIncremental(1 + tree.m_leaves * kRebalancePercent / 100);
}

void PhysicsSystem::Impl::SyncAll() {
    for (int index : leaving) {
        PhysicsSlot& s = *slots[index];
        if (!s.inWorld) Leave(s);
    }
    leaving.clear();
    if (bodiesDirty) {
        bodiesDirty = false;
        for (int index : active) {
            PhysicsSlot& s = *slots[index];
            const Rigidbody* body = s.collider->attachedRigidbody();
            if (body != s.body) {
                // Joining or leaving a body is no move: the next test starts where it is.
                s.body = body;
                s.hasPrevious = false;
            }
        }
    }
    for (int index : active) Sync(*slots[index]);
}

}  // namespace engine
