#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, portrait like a phone, resizable and
// high-DPI aware (the drawable size in pixels is the screen size the game sees). Turns SDL's
// events into the runtime's input: the mouse is the primary pointer, fingers are touches
// (never also mouse clicks), keys go by name ("Q", "Escape", "Space"), focus and minimising
// become the app's focus and pause.
//
// Implements: mouse, touch, keys, focus, minimise/restore, resize, close, vsync, capture.
// Does not implement: text input, gamepads, multiple windows.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/texture.hpp"

namespace engine {
class Runtime;
}

namespace engine::sdl {

struct WindowConfig {
    int width = 540;
    int height = 960;
    std::string title = "Floatwell";
    bool vsync = true;
    // An OpenGL ES 3.0 context instead of desktop 3.3 core (what a phone gets).
    bool gles = false;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when there is no display or no GL 3.3 context; `why` then says so in one line.
    bool Open(const WindowConfig& config, std::string& why);
    void Close();
    bool isOpen() const;

    // Queues this frame's events into the runtime; false once the window has been closed.
    bool PumpEvents(Runtime& runtime);
    void Swap();
    // Returns once the GPU has finished everything asked of it (for timing).
    void WaitForGpu();
    glm::ivec2 DrawableSize() const;
    // Whether the display paces frames (vsync took); otherwise the host paces them itself.
    bool vsync() const;
    // The frame drawn so far (the back buffer), bottom row first.
    MutableTexturePtr Capture() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace engine::sdl
