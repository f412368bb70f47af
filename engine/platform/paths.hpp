#pragma once
// Where the app finds its content, resources and save file. Content (authored data) and
// resources (built clips and art) are found from the executable's location: next to it in an
// install (bin/../content), and the repository's folders for a build tree (build/bin -> ../..).

#include <string>

namespace engine::paths {

std::string ExecutableDir();
std::string DefaultContentDir();
std::string DefaultResourcesDir();
// $XDG_DATA_HOME/floatwell, else ~/.local/share/floatwell.
std::string DefaultDataDir();
std::string DefaultSavePath();
std::string JoinPath(const std::string& a, const std::string& b);
std::string ParentDir(const std::string& path);
bool IsDirectory(const std::string& path);
bool FileExists(const std::string& path);
// Creates the folder and its parents; false (and an error line) when it cannot.
bool EnsureDirectory(const std::string& path);

}  // namespace engine::paths
