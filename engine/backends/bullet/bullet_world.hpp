#pragma once
// The physics world on Bullet's collision detection: a btCollisionWorld over a dynamic-tree
// broadphase, one btCollisionObject per collider, and no dynamics at all. All backend state of a
// PhysicsSystem lives in this one struct.
//
// Implements: sphere and box colliders following their objects' world pose and lossy scale,
// all-hit sphere casts with initial overlaps, swept trigger tests for moving bodies.
// Does not implement: rays, meshes, capsules, collision layers, contact points for game code.
// Accuracy: overlap tests are exact (Bullet's sphere-sphere, sphere-box and box-box tests);
// sweeps stop within 0.001 of a surface, and up to Bullet's usual margin (0.04) early against a
// box thinner than 0.4 or an object scaled to nothing.
//
// Every collider gets a slot that it keeps while it lives, with its Bullet object and shape.
// Bullet's world holds only the colliders in play, so its tree holds only what a query may find:
// a disabled collider (a parked pooled piece) leaves it at the next sync, and one that comes back
// joins it at the next sync, where it is by then (a pooled piece is switched on first, then moved
// into place; one switched off and on again before the sync never leaves). Parked pieces once
// stayed in it, all at one far corner: greedy insertion files equal boxes one under another, so
// the corner became a chain that every parking and every query walked down, most of a block
// recycle's cost, and a long session slowed to a third of its speed. The tree nodes and proxies
// that leaving and coming back free and make are Bullet's small blocks, kept on lists by size
// (bullet_memory.hpp) and made at the start for more colliders than a run has in play (Warm): the
// pools' constant enabling and disabling costs no heap.
//
// The broadphase keeps no pair cache: we only ask it "what lies near this", never "which pairs
// overlap", so it does no pair work; and since the pair search is where Bullet keeps its tree
// balanced, each fixed step does that upkeep itself (Rebalance).
//
// A sync poses only the colliders whose transforms (or parents') changed since their last sync,
// by the transforms' change stamps: most of a slide stands still while the player moves.

// Bullet's btBoxShape::getPlane fills a vector through a constructor GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#pragma GCC diagnostic pop

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/physics/trigger_contacts.hpp"

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()),
                     static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// A box whose size we set directly from the collider's size and its object's scale. Bullet's own
// local scaling divides by the old scale (a zero scale breaks it) and keeps a fixed margin that
// a thin trigger plate would be thinner than.
class SizedBoxShape : public btBoxShape {
public:
    SizedBoxShape() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void SetHalfExtents(const btVector3& half);
};

struct PhysicsSlot {
    Collider* collider = nullptr;  // null while the slot is free
    bool sphere = true;            // a SphereCollider, else a BoxCollider
    bool inWorld = false;          // takes part in queries: enabled, on an active object
    bool added = false;            // its object is in Bullet's world (in play or leaving)
    uint32_t id = 0;  // registration number: renewed each time the collider enters the world
    std::unique_ptr<btConvexInternalShape> shape;
    btCollisionObject object;
    // What the Bullet object was last posed from: none yet, or since the collider came back.
    bool posed = false;
    uint64_t posedAt = 0;  // the transforms' change clock at that sync
    int shapeVersion = -1;
    glm::vec3 center{0.f};
    glm::vec3 scale{-1.f};
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    // The body the collider moves with (compared, never dereferenced: a body may be gone
    // until the next look-up).
    const Rigidbody* body = nullptr;
    bool hasPrevious = false;  // a body collider's pose at its previous trigger test
    btTransform previous;
    // Per-query marks, so a collider is reported once however many contact points it has.
    uint32_t sweepMark = 0;
    float sweepFraction = 0.f;
    glm::vec3 sweepPoint{0.f};
    uint32_t overlapMark = 0;
};

struct CastCandidate {
    int slot;
    float distance;
    glm::vec3 point;
    uint32_t id;
};

struct PhysicsSystem::Impl {
    Impl();
    ~Impl();

    // Declaration order is construction order: the world is built on the rest.
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btNullPairCache pairCache;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    // Overlap tests of spheres against boxes and of boxes against boxes by Bullet's exact
    // algorithms: by default its contact test takes the general convex one (GJK, then EPA for
    // every penetrating pair), which made a wide reveal volume over its items cost 25 times more.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btBoxBoxCollisionAlgorithm::CreateFunc boxBox;

    std::vector<std::unique_ptr<PhysicsSlot>> slots;
    std::vector<int> freeSlots;
    std::vector<int> active;   // slots in the world, in the order they entered it
    std::vector<int> leaving;  // slots out of the world whose objects leave Bullet's at the sync
    uint32_t nextId = 0;
    uint32_t queryMark = 0;
    bool bodiesDirty = false;

    // Reused buffers.
    std::vector<int> found;
    std::vector<int> swept;
    std::vector<CastCandidate> candidates;
    std::vector<RaycastHit> hits;
    TriggerContacts contacts;

    // The sphere of the casts; never in the world.
    btSphereShape castShape{1.f};
    btCollisionObject castObject;

    PhysicsSlot* Live(int slot, uint32_t id) const;
    int SlotOf(const Collider* c, const PhysicsSystem* owner) const;
    int NewSlot(Collider* c);
    // Moves every collider in the world to where its object is now, after taking those that
    // left out of Bullet's world.
    void SyncAll();
    void Sync(PhysicsSlot& s);
    // Takes the collider's object out of Bullet's world, if it is there.
    void Leave(PhysicsSlot& s);
    // Re-inserts a few of the broadphase's leaves, as Bullet's own pair search would, so the
    // tree stays balanced however colliders come and go.
    void Rebalance();
    // Has Bullet make and give back what colliders joining the world need.
    void Warm();

    // Queries (bullet_queries.cpp).
    std::span<const RaycastHit> SphereCast(const glm::vec3& origin, float radius,
                                           const glm::vec3& direction, float maxDistance);
    void TestBody(int slot);
};

}  // namespace engine
