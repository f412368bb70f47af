#pragma once
// What the game may ask of the app it runs in: its version, the screen and its safe area.

#include <glm/glm.hpp>
#include <string>

namespace engine {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the bottom left
};

struct AppInfo {
    std::string version = FLOATWELL_VERSION;
    int screenWidth = 1080;
    int screenHeight = 1920;
    SafeArea safeArea{0, 0, 1080, 1920};
    int targetFrameRate = 60;
    float dpi = 160.f;
    // The frames follow a fixed clock (a headless run): work that takes real time, such as
    // importing a song, is waited for within its frame, so a run repeats frame for frame.
    bool fixedClock = false;
};

namespace Application {
const std::string& version();
int screenWidth();
int screenHeight();
SafeArea safeArea();
void SetTargetFrameRate(int fps);
int targetFrameRate();
// Opens an address in the desktop's browser; only http and https addresses are opened.
bool OpenURL(const std::string& url);
}  // namespace Application

}  // namespace engine
