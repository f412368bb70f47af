/*
 * Reads the sound list and collects its problems instead of stopping at the first one. A file that
 * cannot be read or is not an object gives null; otherwise the entries are taken one by one, each
 * failure inside an entry being recorded before the loop moves on. A last pass reports the sounds
 * that no entry named.
 */
#include "game/content/sounds_file.hpp"

#include <fmt/format.h>
#include <array>

#include "engine/audio/resources.hpp"
#include "engine/core/message_text.hpp"
#include "engine/platform/paths.hpp"
#include "game/content/json_file.hpp"

namespace {
const std::string kFile(kSoundListFileName);
}

std::shared_ptr<ScriptableSounds> LoadSoundList(const std::string& contentDir,
                                                LevelContentProblems& problems, bool loadClips) {
    const std::string path = engine::paths::JoinPath(contentDir, kFile);
    auto asset = std::make_shared<ScriptableSounds>();
    nlohmann::json root;
    try {
        root = content::LoadJsonFile(path);
    } catch (const content::ContentError& e) {
        problems.push_back(ProblemFromMessage(kFile, path, e.what()));
        return nullptr;
    }
    const content::Fields top(root, kFile);
    if (!root.is_object()) {
        problems.push_back({kFile, {}, "expected an object with a \"sounds\" list"});
        return nullptr;
    }
    // Has is asked first because operator[] on a non-const json object would add a null member for
    // a missing key.
    if (!top.Has("sounds") || !root["sounds"].is_array()) {
        problems.push_back(
            {kFile, "field sounds", top.Has("sounds") ? "expected a list" : "is missing"});
        return asset;  // no list: the audio manager says so as it loads
    }
    const content::Fields list = top.Array("sounds");
    // Makes the list present though still empty, unlike the return above, which leaves it unset.
    asset->sounds.emplace();
    std::array<int, kSoundIdCount> firstIndex;
    firstIndex.fill(-1);
    for (size_t i = 0; i < list.Size(); ++i) {
        const content::Fields entry = list.At(i);
        std::optional<SoundInfo> info;
        try {
            const std::string id = entry.String("id");
            const auto sound = ParseSoundID(id);
            if (!sound)
                entry.Fail("id", "'" + engine::Excerpt(id) + "' is not a sound of the game");
            // Set before the file name is checked, so a bad file name still leaves an entry with
            // its id and no clip, while an unknown id leaves info empty.
            info = SoundInfo{*sound, nullptr};
            // Keeps the lowest index per sound: with one id at entries 2 and 7, the problem raised
            // for entry 7 points back to sounds[2].
            int& first = firstIndex[static_cast<size_t>(*sound)];
            if (first >= 0)
                problems.push_back(
                    {kFile, "field " + entry.Path() + ".id",
                     fmt::format("{} is listed again (first at sounds[{}])", id, first)});
            else
                first = static_cast<int>(i);
            const std::string fileName = entry.String("fileName");
            // The empty name needs its own test, since find_first_not_of finds nothing wrong in
            // it.
            if (fileName.empty() ||
                fileName.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                    std::string::npos)
                entry.Fail("fileName", "must be lower-case letters, digits and '_'");
            if (loadClips)
                info->clip = engine::Resources::LoadAudioClip("Audio/Sounds/" + fileName);
        } catch (const content::ContentError& e) {
            problems.push_back(ProblemFromMessage(kFile, path, e.what()));
        }
        // Pushed even after a failure, so positions in the list match those in the file.
        asset->sounds->push_back(std::move(info));
    }
    for (int id = 0; id < kSoundIdCount; ++id) {
        if (firstIndex[static_cast<size_t>(id)] >= 0) continue;
        problems.push_back({kFile, "field sounds",
                            fmt::format("{} has no entry", EnumName(static_cast<SoundID>(id)))});
    }
    return asset;
}
