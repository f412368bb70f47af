#pragma once
// The game as the app starts it: its content, its scenes and its first scene.

#include <string>

namespace engine {
class Runtime;
}

namespace world {

struct WorldOptions {
    std::string contentDir;
    std::string resourcesDir;
    std::string dataDir;  // beside the save file: analytics and other local sinks
    // The player's own songs: the songs folder beside the save file (none when empty).
    std::string songsDir;
};

// Reads and checks every content file. On a bad file: one error line naming the file and the
// field, and false; nothing else has been touched.
bool LoadContent(const WorldOptions& options);

// Registers every scene and asks for the first one (the splash).
void Start(engine::Runtime& runtime, const WorldOptions& options);

inline constexpr const char* kSplashScene = "Splash";

}  // namespace world
