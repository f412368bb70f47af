/*
 * Turns a camera's transform and lens fields into view and projection matrices, and maps world
 * points to pixels through the same two. Enabled cameras sit in a shared list, which main() and
 * the frame planner read. The matrices are worked out anew on each call, so a changed field needs
 * no refresh.
 */
#include "engine/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/runtime.hpp"
#include "engine/render/enabled_list.hpp"

namespace engine {

Camera::~Camera() {
    EnabledList<Camera>::Remove(this);
}

void Camera::OnEnable() {
    EnabledList<Camera>::Add(this);
}
void Camera::OnDisable() {
    EnabledList<Camera>::Remove(this);
}

const std::vector<Camera*>& Camera::Enabled() {
    return EnabledList<Camera>::All();
}

Camera* Camera::main() {
    const auto& all = Enabled();
    for (Camera* c : all)
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

glm::mat4 Camera::ViewMatrix() const {
    // The game looks along +z; GL cameras look along -z, so the view flips z.
    glm::mat4 world = glm::translate(glm::mat4(1.f), transform().position()) *
                      glm::mat4_cast(transform().rotation());
    // The object's scale is left out of world, so it cannot distort the view. A point 5 units
    // ahead ends at view z -5.
    return glm::scale(glm::mat4(1.f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    float nearPlane = std::max(1e-4f, nearClipPlane);
    // Near 0.3 with far 0.1 gives far 0.3003; equal planes would make the projection divide by
    // zero.
    float farPlane = std::max(nearPlane * 1.001f, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.f, nearPlane,
                            farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const AppInfo& app = Runtime::Current().app();
    float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
    glm::vec4 clip = ProjectionMatrix(w / h) * view;
    // A point level with the camera has w near 0 and no place on the screen.
    if (std::fabs(clip.w) < 1e-6f) return {0, 0, -view.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Behind the camera z is negative and x and y come out mirrored, so look at z first. An ndc x
    // of 0.5 on a width of 1920 gives 0.75 * 1920 = 1440.
    return {(ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, -view.z};
}

}  // namespace engine
