/*
 * Converts between local and world poses by walking up the parent chain on each call; no world
 * value is cached, so the cost grows with depth. World setters turn their input into a local value
 * and pass it to the local setters, which also stamp the change. Hierarchy calls are forwarded to
 * the owning GameObject.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.hpp"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first, so z turns the object before x, and y comes last.
    // QuatToEuler relies on this order.
    return qy * qx * qz;
}

// Returns one equivalent set of angles, not always the one put in: (100, 0, 0) comes back as (80,
// 180, 180), because asin keeps x within 90 degrees of zero.
glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[c][r]. With R = Ry Rx Rz, r12 = -sin x.
    auto at = [&](int r, int c) { return m[c][r]; };
    float sx = -at(1, 2);
    // Rounding can push the value slightly past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking almost straight up or down, y and z turn about the same axis and only their
        // combination is known. All of it goes to y: (90, 50, 20) comes back as (90, 30, 0).
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into 0 to 360, so -30 becomes 330. A tiny negative left by rounding would
    // land next to 360 and is snapped to 0.
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.f);
        if (deg[i] < 0) deg[i] += 360.f;
        if (deg[i] >= 359.9999f) deg[i] = 0;
    }
    return deg;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    SetLocalRotation(EulerToQuat(d));
}
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

glm::mat4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation, and the parent's matrix after
    // that.
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    if (Transform* p = parent()) return p->localToWorldMatrix() * local;
    return local;
}
// Needs an invertible matrix, so no scale in the chain may have a zero component.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    // The object's own rotation and scale do not move its origin, so only the parent's matrix is
    // needed.
    if (Transform* p = parent()) return glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.f));
    return localPosition_;
}
void Transform::SetPosition(const glm::vec3& world) {
    if (Transform* p = parent()) {
        SetLocalPosition(glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1.f)));
    } else {
        SetLocalPosition(world);
    }
}
glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return p->rotation() * localRotation_;
    return localRotation_;
}
void Transform::SetRotation(const glm::quat& world) {
    if (Transform* p = parent()) {
        // Cancels the parent's rotation: under a parent turned 30 degrees about y, a world turn of
        // 90 is stored as 60.
        SetLocalRotation(glm::inverse(p->rotation()) * world);
    } else {
        SetLocalRotation(world);
    }
}
// Multiplies scales per component and ignores rotations between levels, so it is exact only while
// those keep the axes aligned.
glm::vec3 Transform::lossyScale() const {
    if (Transform* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}
void Transform::Rotate(const glm::vec3& euler) {
    // Multiplying on the right turns the object about its own axes, not its parent's.
    SetLocalRotation(localRotation_ * EulerToQuat(euler));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction to normalize, so the rotation
    // stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    // Forward is +z: the left-handed look-at gives exactly that.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.f));
}
// Undoes rotation only, so unlike InverseTransformPoint it ignores position and scale and keeps
// the vector's length.
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}
// A null parent detaches the object.
void Transform::SetParent(Transform* parent, bool stays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, stays);
}
int Transform::childCount() const { return owner_->childCount(); }
Transform* Transform::GetChild(int index) const {
    GameObject* c = owner_->GetChild(index);
    return c ? &c->transform() : nullptr;
}
Transform* Transform::Find(std::string_view name) const {
    GameObject* c = owner_->FindChild(name);
    return c ? &c->transform() : nullptr;
}
int Transform::GetSiblingIndex() const { return owner_->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner_->SetSiblingIndex(index); }
// An object without a parent is its own root, so this does not return null.
Transform* Transform::root() const {
    GameObject* o = owner_;
    while (o->parent()) o = o->parent();
    return &o->transform();
}

}  // namespace engine
