#pragma once
// The run's "Main Camera" (its camera, its sky and its follow controller) and the object that
// bends the world. Build them after "Player": the controllers find it when they wake.

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
}  // namespace engine

class CameraController;
class CurvedChanger;

namespace world {

struct MainCameraParts {
    engine::GameObject* object = nullptr;  // "Main Camera", tagged "MainCamera"
    engine::Camera* camera = nullptr;      // field of view 65
    engine::MeshRenderer* skyRenderer = nullptr;
    CameraController* controller = nullptr;
};
// Through the countdown the camera looks down at the character from its running place; the start
// gate's `ReturnToOriginalRotation` lifts its view to the slide ahead.
MainCameraParts BuildMainCamera(engine::GameObject* parent = nullptr);

// "WorldBend": the world-bending controller with its `CurvedChanger` and the authored
// amplitudes.
CurvedChanger* BuildWorldBender(engine::GameObject* parent = nullptr);

}  // namespace world
