#include "engine/backends/bullet/bullet_world.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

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

// Bullet's own heap use goes through operator new like the rest of the game's, so the
// allocation counters of our benchmarks see it too. Its small blocks (tree nodes, broadphase
// proxies, the pieces a pooled collider frees when it leaves the world and makes when it comes
// back) are kept on free lists by size and handed out again; larger ones (its arrays) are the
// heap's. Set once, before Bullet allocates anything.
constexpr size_t kBlockHeader = 16;  // the block's size class; keeps the heap's 16-byte alignment
constexpr size_t kClassBytes = 16;
constexpr size_t kClassCount = 33;  // blocks of up to 512 bytes are kept

struct FreeBlock {
    FreeBlock* next;
};

struct SmallBlocks {
    std::mutex lock;  // a runtime per thread is allowed, and a block may die on another thread
    FreeBlock* free[kClassCount] = {};
};

SmallBlocks& Blocks() {
    // Never destroyed: Bullet frees its last blocks while the program's statics go.
    static SmallBlocks* blocks = new SmallBlocks;
    return *blocks;
}

void* BulletAlloc(size_t size) {
    const size_t sizeClass = (size + kClassBytes - 1) / kClassBytes;
    char* block = nullptr;
    if (sizeClass < kClassCount) {
        SmallBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> hold(blocks.lock);
        if (FreeBlock* kept = blocks.free[sizeClass]) {
            blocks.free[sizeClass] = kept->next;
            block = reinterpret_cast<char*>(kept);
        }
    }
    if (!block) {
        const size_t bytes = sizeClass < kClassCount ? sizeClass * kClassBytes : size;
        block = static_cast<char*>(::operator new(kBlockHeader + bytes));
    }
    *reinterpret_cast<size_t*>(block) = sizeClass;
    return block + kBlockHeader;
}

void BulletFree(void* memory) {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kBlockHeader;
    const size_t sizeClass = *reinterpret_cast<const size_t*>(block);
    if (sizeClass >= kClassCount) {
        ::operator delete(block);
        return;
    }
    SmallBlocks& blocks = Blocks();
    std::lock_guard<std::mutex> hold(blocks.lock);
    auto* kept = reinterpret_cast<FreeBlock*>(block);
    kept->next = blocks.free[sizeClass];
    blocks.free[sizeClass] = kept;
}

btDefaultCollisionConstructionInfo PoolSizes() {
    static const bool routed = [] {
        btAlignedAllocSetCustom(BulletAlloc, BulletFree);
        return true;
    }();
    (void)routed;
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
        if (s->inWorld) world->removeCollisionObject(&s->object);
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
    const WorldPose pose = PoseOf(c.transform(), c.center);
    const glm::vec3& scale = pose.scale;

    // Most colliders stand still: compare the pose as the transforms give it and stop there.
    if (s.shapeVersion == c.shapeVersion() && s.scale == scale && s.position == pose.position &&
        s.rotation == pose.rotation) {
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
    if (s.inWorld) world->updateSingleAabb(&s.object);
}

void PhysicsSystem::Impl::Rebalance() {
    btDbvt& tree = broadphase->m_sets[0];
    tree.optimizeIncremental(1 + tree.m_leaves * kRebalancePercent / 100);
}

void PhysicsSystem::Impl::SyncAll() {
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
