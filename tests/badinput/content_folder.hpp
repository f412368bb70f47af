#pragma once
// A private copy of the shipped content folder that a drill damages one file at a time, putting
// each file back before the next case.

#include <filesystem>
#include <string>
#include <vector>

#include "mutation.hpp"

namespace drill {

class ContentFolder {
public:
    explicit ContentFolder(const std::string& tag);
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }
    // Every JSON file, as a path inside the folder ("levels/sunny_splash.json"), sorted.
    const std::vector<std::string>& Files() const { return files_; }
    const std::string& Original(size_t file) const { return originals_[file]; }

    void Write(size_t file, const Mutated& damage) const;
    void Write(size_t file, const std::string& text) const;
    void Restore(size_t file) const { Write(file, originals_[file]); }

private:
    std::filesystem::path dir_;
    std::vector<std::string> files_;
    std::vector<std::string> originals_;
};

std::string ReadFile(const std::filesystem::path& file);

// Lays a damaged file down in the form the damage asks for, in place of whatever is there.
void WriteDamaged(const std::filesystem::path& file, const Mutated& damage);

}  // namespace drill
