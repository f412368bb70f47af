/*
 * Opens one SDL window with an OpenGL context, feeds what SDL reports to the runtime and reads the
 * drawn frame back. The window, context and finger table live in one State, which Open fills and
 * Close empties, so an open window is simply a non-null window pointer. PumpEvents polls SDL until
 * its queue is empty, turns positions into drawable pixels with a bottom-left origin, and passes
 * input, focus and pause on to the Runtime. It finishes by copying a changed drawable size into
 * the runtime's AppInfo. Swap, WaitForGpu and DrawableSize do nothing or give zeros before a
 * successful Open, and Capture then returns null.
 */
#include "engine/backends/sdl/sdl_window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine::sdl {

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInit = false;
    bool vsync = false;
    // SDL finger ids are 64-bit; the runtime numbers fingers from 0.
    std::vector<SDL_FingerID> fingers;

    // Gives the small number that stands for an SDL finger, or -1 when the finger is unknown and
    // `add` is false. The number is the finger's place in the vector, so entries are never erased
    // or shifted while others are down. A lifted finger leaves -1 in its place: with {7, 9} down
    // and 7 lifted the table is {-1, 9}; a new finger 12 then takes 0, and 9 is still number 1.
    int FingerIndex(SDL_FingerID id, bool add) {
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == id) return static_cast<int>(i);
        if (!add) return -1;
        for (size_t i = 0; i < fingers.size(); ++i) {
            if (fingers[i] == -1) {
                fingers[i] = id;
                return static_cast<int>(i);
            }
        }
        fingers.push_back(id);
        return static_cast<int>(fingers.size() - 1);
    }
};

Window::Window() : s_(std::make_unique<State>()) {}

Window::~Window() {
    Close();
}

bool Window::isOpen() const {
    return s_->window != nullptr;
}

bool Window::Open(const WindowConfig& config, std::string& why) {
    // Opening again starts from nothing, so an earlier window and context are not leaked.
    Close();
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // One of the two variables is enough, and an empty value counts as unset.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        why =
            "no display to open a window on ($DISPLAY is not set); run with --headless, or under "
            "xvfb-run";
        return false;
    }
    // A finger must reach the game once, as a touch: never also as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Unless this hint is set, SDL keeps the screensaver off while video is running.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("the display cannot be opened: ") + SDL_GetError();
        return false;
    }
    // Set only after the init succeeded, so that Close quits the subsystems exactly when there is
    // an init to match.
    s_->videoInit = true;
    // SDL applies these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        config.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    s_->window = SDL_CreateWindow(
        config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        config.width > 0 ? config.width : 540, config.height > 0 ? config.height : 960,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s_->window) {
        // The error text is taken before Close, whose own SDL calls could replace it.
        why = std::string("the window cannot be created: ") + SDL_GetError();
        Close();
        return false;
    }
    s_->context = SDL_GL_CreateContext(s_->window);
    if (!s_->context) {
        why = std::string(config.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") +
              SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s_->window, s_->context);
    // True only when vsync was asked for, SDL accepted the interval and reading it back gives
    // non-zero; a driver may override the request.
    s_->vsync = config.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() != 0;
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

// Also cleans up after an Open that failed halfway, and may be called repeatedly: each step checks
// what exists, and the handles are cleared afterwards. The context goes before its window, and
// both before the video subsystem they depend on.
void Window::Close() {
    if (s_->context) SDL_GL_DeleteContext(s_->context);
    if (s_->window) SDL_DestroyWindow(s_->window);
    if (s_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s_->context = nullptr;
    s_->window = nullptr;
    s_->videoInit = false;
    s_->fingers.clear();
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    if (s_->window) SDL_GL_GetDrawableSize(s_->window, &w, &h);
    return {w, h};
}

bool Window::vsync() const {
    return s_->vsync;
}

void Window::Swap() {
    if (s_->window) SDL_GL_SwapWindow(s_->window);
}

bool Window::PumpEvents(Runtime& runtime) {
    if (!s_->window) return false;
    InputState& input = runtime.input();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(s_->window, &ww, &wh);
    glm::ivec2 drawable = DrawableSize();
    // Mouse positions come in window points, top-left origin; the game wants pixels, bottom-left.
    auto toPixels = [&](int x, int y) {
        // On a high-DPI display one point covers several pixels. In a 540x960 window with a
        // 1080x1920 drawable both scales are 2, so a click at y 240 becomes (960 - 240) * 2 =
        // 1440. The max keeps a window of zero size from dividing by zero.
        float sx = static_cast<float>(drawable.x) / static_cast<float>(std::max(ww, 1));
        float sy = static_cast<float>(drawable.y) / static_cast<float>(std::max(wh, 1));
        return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(wh - y) * sy);
    };
    // SDL gives finger positions as shares of the window from 0 to 1, so only the drawable size is
    // needed: y 0.25 of 1920 pixels becomes 0.75 * 1920 = 1440.
    auto fingerPixels = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(drawable.x),
                         (1.f - y) * static_cast<float>(drawable.y));
    };
    // A close request only clears this flag; the loop goes on, so events queued behind it are
    // still delivered.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerDown(toPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    input.PointerUp(toPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.PointerMove(toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                input.Queue({InputEvent::Kind::TouchDown,
                             fingerPixels(e.tfinger.x, e.tfinger.y),
                             s_->FingerIndex(e.tfinger.fingerId, true),
                             {}});
                break;
            case SDL_FINGERMOTION: {
                // Only a finger down adds to the table, so a move from a finger not in it is
                // dropped.
                int id = s_->FingerIndex(e.tfinger.fingerId, false);
                if (id >= 0)
                    input.Queue({InputEvent::Kind::TouchMove,
                                 fingerPixels(e.tfinger.x, e.tfinger.y),
                                 id,
                                 {}});
                break;
            }
            case SDL_FINGERUP: {
                int id = s_->FingerIndex(e.tfinger.fingerId, false);
                if (id >= 0) {
                    input.Queue({InputEvent::Kind::TouchUp,
                                 fingerPixels(e.tfinger.x, e.tfinger.y),
                                 id,
                                 {}});
                    // Freed only after the touch-up is queued under this number; the next finger
                    // down may take it over.
                    s_->fingers[static_cast<size_t>(id)] = -1;
                }
                break;
            }
            case SDL_KEYDOWN:
                // Holding a key makes SDL send repeated key-downs; the game gets just the first.
                if (!e.key.repeat) input.KeyDown(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                input.KeyUp(SDL_GetKeyName(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                input.TypeText(e.text.text);
                break;
            case SDL_DROPFILE:
                // SDL hands over the path; it is ours to free.
                if (e.drop.file) {
                    input.DropFile(e.drop.file);
                    SDL_free(e.drop.file);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        runtime.SetApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        runtime.SetApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        runtime.SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        runtime.SetApplicationPaused(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // Measured again because the events just handled may include a resize.
    glm::ivec2 size = DrawableSize();
    AppInfo& app = runtime.app();
    // A drawable without area leaves the last good size in place. The safe area is the whole
    // drawable.
    if (size.x > 0 && size.y > 0 && (app.screenWidth != size.x || app.screenHeight != size.y)) {
        app.screenWidth = size.x;
        app.screenHeight = size.y;
        app.safeArea = {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
    }
    return open;
}

void Window::WaitForGpu() {
    if (s_->context) glFinish();
}

MutableTexturePtr Window::Capture() const {
    glm::ivec2 size = DrawableSize();
    if (!s_->window || size.x <= 0 || size.y <= 0) return nullptr;
    auto shot = std::make_shared<Texture>(size.x, size.y, "screenshot");
    // Rows are packed without padding between them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the back buffer, so this must run before Swap, after which its contents are undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, shot->pixels().data());
    shot->MarkChanged();
    return shot;
}

}  // namespace engine::sdl
