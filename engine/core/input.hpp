#pragma once
// Player input as game code reads it: the primary pointer (mouse or first finger), touches and
// keys. Hosts (the window, the headless script driver, tests) queue raw events; the runtime
// turns them into this frame's state at the top of each frame. Positions are screen pixels with
// the origin at the bottom left.

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        KeyDown,
        KeyUp,
        // Characters typed (UTF-8), as the keyboard layout makes them.
        Text,
        // A file dropped on the window (its path).
        FileDrop
    };
    Kind kind;
    glm::vec2 position{0};
    int id = 0;         // finger id for touches
    std::string key;    // key name, e.g. "Q", "Escape", "Space"; the text typed or the path dropped
};

class InputState {
public:
    // Host side.
    void Queue(const InputEvent& e) { queued_.push_back(e); }
    void PointerDown(glm::vec2 p) { Queue({InputEvent::Kind::PointerDown, p, 0, {}}); }
    void PointerMove(glm::vec2 p) { Queue({InputEvent::Kind::PointerMove, p, 0, {}}); }
    void PointerUp(glm::vec2 p) { Queue({InputEvent::Kind::PointerUp, p, 0, {}}); }
    void KeyDown(std::string key) { Queue({InputEvent::Kind::KeyDown, {}, 0, std::move(key)}); }
    void KeyUp(std::string key) { Queue({InputEvent::Kind::KeyUp, {}, 0, std::move(key)}); }
    void TypeText(std::string text) { Queue({InputEvent::Kind::Text, {}, 0, std::move(text)}); }
    void DropFile(std::string path) { Queue({InputEvent::Kind::FileDrop, {}, 0, std::move(path)}); }
    // Runtime side: the start of a frame.
    void BeginFrame();

    // Game side.
    bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame_; }
    bool GetMouseButton(int button) const { return button == 0 && held_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame_; }
    glm::vec2 mousePosition() const { return pointer_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(index); }
    bool multiTouchEnabled = true;
    bool GetKeyDown(const std::string& key) const;
    bool GetKey(const std::string& key) const;
    bool GetKeyUp(const std::string& key) const;
    // What was typed this frame, in order (UTF-8), and the files dropped on the window.
    const std::string& typedText() const { return typed_; }
    const std::vector<std::string>& droppedFiles() const { return dropped_; }
    // This frame's raw events in arrival order, for the UI event system (a press and a release
    // that land in the same frame are still two events there).
    const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

private:
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> frameEvents_;
    glm::vec2 pointer_{0};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    std::vector<Touch> touches_;
    std::vector<std::string> keysHeld_, keysDown_, keysUp_;
    std::string typed_;
    std::vector<std::string> dropped_;
};

namespace Input {
InputState& State();
inline bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
inline bool GetMouseButton(int b) { return State().GetMouseButton(b); }
inline bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
inline glm::vec2 mousePosition() { return State().mousePosition(); }
inline int touchCount() { return State().touchCount(); }
inline const Touch& GetTouch(int i) { return State().GetTouch(i); }
inline bool GetKeyDown(const std::string& k) { return State().GetKeyDown(k); }
inline bool GetKey(const std::string& k) { return State().GetKey(k); }
inline bool GetKeyUp(const std::string& k) { return State().GetKeyUp(k); }
void SetMultiTouchEnabled(bool enabled);
bool multiTouchEnabled();
}  // namespace Input

}  // namespace engine
