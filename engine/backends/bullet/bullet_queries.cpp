// The two questions the game asks the world: what a moving sphere touches (all hits, those it
// starts in first), and what a moving body passed through and touches now (trigger entries).
//
// Bullet's convex sweep does not report what the shape already overlaps where it starts, so
// both questions pair a sweep with a contact test: at the start for a cast, at the end for a
// body (its start was the end of its previous test).

#include <algorithm>

#include "engine/backends/bullet/bullet_world.hpp"

namespace engine {

namespace {

// Which colliders a query may report.
struct Filter {
    const PhysicsSystem::Impl* impl = nullptr;
    // For trigger tests: the testing collider, whose own body is left out and of which pair at
    // least one side must be a trigger. Null for casts: they see everything.
    const PhysicsSlot* self = nullptr;
    // For sweeps: colliders already known to overlap the start are left out. The sweep would
    // only report them again, and a shape that starts inside another sends Bullet into its
    // costly penetration solver.
    uint32_t skipOverlapMark = 0;  // the cast's overlaps
    bool skipTouching = false;     // the body's pairs that touched at the end of the last step

    const PhysicsSlot* Accept(const btCollisionObject* o) const {
        const int index = o->getUserIndex();
        if (index < 0 || index >= static_cast<int>(impl->slots.size())) return nullptr;
        const PhysicsSlot* s = impl->slots[index].get();
        if (!s->collider) return nullptr;
        if (skipOverlapMark && s->overlapMark == skipOverlapMark) return nullptr;
        if (self) {
            if (s == self || s->body == self->body) return nullptr;
            if (!s->collider->isTrigger && !self->collider->isTrigger) return nullptr;
            if (skipTouching && impl->contacts.WasTouching(self->id, s->id)) return nullptr;
        }
        return s;
    }
};

// Every collider overlapping the query object, once each.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* query = nullptr;
    uint32_t mark = 0;
    std::vector<int>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The contact test also reports near misses within its threshold; only touching counts.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
        if (!filter.Accept(other)) return 0;
        const int index = other->getUserIndex();
        PhysicsSlot& s = *filter.impl->slots[index];
        if (s.overlapMark == mark) return 0;
        s.overlapMark = mark;
        out->push_back(index);
        return 0;
    }
};

// Every collider the swept shape meets on its way, once each at its first contact. The closest
// hit fraction stays 1 so Bullet goes on reporting farther hits.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    Filter filter;
    uint32_t mark = 0;
    std::vector<int>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ConvexResultCallback::needsCollision(proxy) &&
               filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (!filter.Accept(r.m_hitCollisionObject)) return m_closestHitFraction;
        const int index = r.m_hitCollisionObject->getUserIndex();
        PhysicsSlot& s = *filter.impl->slots[index];
        const float fraction = static_cast<float>(r.m_hitFraction);
        if (s.sweepMark != mark) {
            s.sweepMark = mark;
            s.sweepFraction = fraction;
            s.sweepPoint = ToGlm(r.m_hitPointLocal);
            out->push_back(index);
        } else if (fraction < s.sweepFraction) {
            s.sweepFraction = fraction;
            s.sweepPoint = ToGlm(r.m_hitPointLocal);
        }
        return m_closestHitFraction;
    }
};

// Shorter moves than this are no move: Bullet's sweep needs a direction.
constexpr float kMinSweep = 1e-5f;
// Radius of a cast asked for with no radius: a point is a very small sphere.
constexpr float kMinCastRadius = 1e-4f;

}  // namespace

std::span<const RaycastHit> PhysicsSystem::Impl::SphereCast(const glm::vec3& origin, float radius,
                                                            const glm::vec3& direction,
                                                            float maxDistance) {
    SyncAll();
    hits.clear();
    candidates.clear();
    const uint32_t mark = ++queryMark;

    castShape.setUnscaledRadius(std::max(radius, kMinCastRadius));
    const btTransform start(btQuaternion::getIdentity(), ToBt(origin));
    castObject.setWorldTransform(start);

    found.clear();
    OverlapCollector overlaps;
    overlaps.filter.impl = this;
    overlaps.query = &castObject;
    overlaps.mark = mark;
    overlaps.out = &found;
    world->contactTest(&castObject, overlaps);
    for (int index : found) candidates.push_back({index, 0.f, origin, slots[index]->id});
    // Overlaps first, in the order their colliders were enabled.
    std::sort(candidates.begin(), candidates.end(),
              [](const CastCandidate& a, const CastCandidate& b) { return a.id < b.id; });
    const size_t overlapCount = candidates.size();

    const float length = glm::length(direction);
    if (maxDistance > kMinSweep && length > 0.f) {
        const glm::vec3 end = origin + direction / length * maxDistance;
        swept.clear();
        SweepCollector sweep;
        sweep.filter.impl = this;
        sweep.filter.skipOverlapMark = mark;
        sweep.mark = mark;
        sweep.out = &swept;
        world->convexSweepTest(&castShape, start,
                               btTransform(btQuaternion::getIdentity(), ToBt(end)), sweep);
        for (int index : swept) {
            const PhysicsSlot& s = *slots[index];
            if (s.overlapMark == mark) continue;
            candidates.push_back({index, s.sweepFraction * maxDistance, s.sweepPoint, s.id});
        }
        std::sort(candidates.begin() + static_cast<std::ptrdiff_t>(overlapCount), candidates.end(),
                  [](const CastCandidate& a, const CastCandidate& b) {
                      return a.distance < b.distance || (a.distance == b.distance && a.id < b.id);
                  });
    }

    for (const CastCandidate& c : candidates) {
        RaycastHit hit;
        hit.collider = slots[c.slot]->collider;
        hit.distance = c.distance;
        hit.point = c.point;
        hits.push_back(hit);
    }
    return hits;
}

void PhysicsSystem::Impl::TestBody(int index) {
    PhysicsSlot& self = *slots[index];
    const btTransform now = self.object.getWorldTransform();
    const uint32_t mark = ++queryMark;
    Filter filter{this, &self};

    swept.clear();
    if (self.hasPrevious && (now.getOrigin() - self.previous.getOrigin()).length() > kMinSweep) {
        SweepCollector sweep;
        sweep.filter = filter;
        sweep.filter.skipTouching = true;
        sweep.mark = mark;
        sweep.out = &swept;
        world->convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()), self.previous,
                               now, sweep);
    }

    found.clear();
    OverlapCollector overlaps;
    overlaps.filter = filter;
    overlaps.query = &self.object;
    overlaps.mark = mark;
    overlaps.out = &found;
    world->contactTest(&self.object, overlaps);

    for (int other : swept) {
        const PhysicsSlot& o = *slots[other];
        contacts.Met(index, self.id, other, o.id, o.sweepFraction);
    }
    for (int other : found) {
        const PhysicsSlot& o = *slots[other];
        contacts.Touching(self.id, o.id);
        // Overlapping now without meeting it on the way: it was there from the start.
        if (o.sweepMark != mark) contacts.Met(index, self.id, other, o.id, 0.f);
    }
    contacts.EndBodyCollider();

    self.previous = now;
    self.hasPrevious = true;
}

}  // namespace engine
