/*
 * Reads the song and sound lists from JSON into specs, and accepts a list only as a whole.
 * LoadSongs and LoadSounds work alike: ReadJson parses the file, List finds the array, Field
 * fetches typed values, and then the entry is checked and appended. The helpers report trouble by
 * throwing, and the loader's one handler turns that into a single error line, an empty list and
 * false. Callers therefore never get part of a list.
 */
#include "tools/songsynth/catalogue.hpp"

#include <cmath>
#include <set>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/message_text.hpp"
#include "engine/core/number_text.hpp"
#include "engine/platform/json_reader.hpp"
#include "tools/songsynth/compose/theory.hpp"
#include "tools/songsynth/sfx/sound_effects.hpp"
#include "tools/songsynth/styles/style.hpp"

namespace songsynth {

namespace {

using nlohmann::json;

// As the game reads the same files: refused by size before reading, one line whatever they hold.
json ReadJson(const std::filesystem::path& file) {
    try {
        return engine::ReadJsonFile(file.string(), {});
    } catch (const engine::JsonFileError& e) {
        // Passes the reader's message on as a runtime_error, like the other failures in this file;
        // the loaders put the file name in front.
        throw std::runtime_error(e.what());
    }
}

// Returns a reference into `entry`, so the parsed document must outlive its use. `where` names the
// entry in the error text.
const json& Field(const json& entry, const char* name, json::value_t type,
                  const std::string& where) {
    auto it = entry.find(name);
    if (it == entry.end())
        throw std::runtime_error(fmt::format("{}: missing field \"{}\"", where, name));
    // A float field also takes whole numbers, so a bpm of 120 is as good as 120.0. An integer
    // field needs its own case because the parser stores non-negative integers under the separate
    // unsigned type.
    bool ok = it->type() == type || (type == json::value_t::number_float && it->is_number()) ||
              (type == json::value_t::number_integer && it->is_number_integer());
    if (!ok)
        throw std::runtime_error(fmt::format("{}: field \"{}\" has the wrong type", where, name));
    return *it;
}

// The tests run in this order because indexing a const object with a missing key is undefined in
// nlohmann::json; `contains` has to come first.
const json& List(const json& root, const char* name) {
    if (!root.is_object() || !root.contains(name) || !root[name].is_array()) {
        throw std::runtime_error(fmt::format("needs a list \"{}\"", name));
    }
    return root[name];
}

}  // namespace

// Accepts 1 to 64 characters. A name is given without extension or folder, as dots and slashes are
// refused: "song_01" passes, while "Song.ogg" already fails at its capital.
bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool LoadSongs(const std::filesystem::path& file, std::vector<SongSpec>& out, std::string& error) {
    out.clear();
    try {
        json root = ReadJson(file);
        std::set<std::string> ids, names;
        const json& songs = List(root, "songs");
        for (size_t i = 0; i < songs.size(); ++i) {
            const json& e = songs[i];
            // Until the id has been read, an error can name the entry by its index only;
            // afterwards the text carries both, as in "songs[2] (id)".
            std::string where = fmt::format("songs[{}]", i);
            if (!e.is_object()) throw std::runtime_error(where + ": is not an object");
            SongSpec s;
            s.id = Field(e, "id", json::value_t::string, where).get<std::string>();
            where = fmt::format("songs[{}] ({})", i, engine::Excerpt(s.id));
            s.title = Field(e, "title", json::value_t::string, where).get<std::string>();
            s.fileName = Field(e, "fileName", json::value_t::string, where).get<std::string>();
            s.bpm = Field(e, "bpm", json::value_t::number_float, where).get<double>();
            s.beatsPerBar =
                Field(e, "beatsPerBar", json::value_t::number_integer, where).get<int>();
            s.bars = Field(e, "bars", json::value_t::number_integer, where).get<int>();
            s.seconds = Field(e, "seconds", json::value_t::number_float, where).get<double>();
            s.style = Field(e, "style", json::value_t::string, where).get<std::string>();
            s.key = Field(e, "key", json::value_t::string, where).get<std::string>();
            if (!IsSafeFileName(s.fileName)) {
                throw std::runtime_error(where + ": fileName may only hold a-z, 0-9, '_' and '-'");
            }
            // Written as a negated range so that a value that compares false with everything, such
            // as NaN, is refused as well.
            if (!(s.bpm >= 40.0 && s.bpm <= 300.0))
                throw std::runtime_error(where + ": bpm must be 40..300");
            if (s.beatsPerBar < 2 || s.beatsPerBar > 7)
                throw std::runtime_error(where + ": beatsPerBar must be 2..7");
            if (s.bars < 8 || s.bars > 400)
                throw std::runtime_error(where + ": bars must be 8..400");
            // The length is stored but must agree with the tempo: 64 bars of 4 beats at 120 bpm
            // last 128 s, so 128.005 passes and 128.02 is refused. The bpm check above has to come
            // first, because the length is divided by it.
            if (std::fabs(s.seconds - s.ExactSeconds()) > 0.01) {
                throw std::runtime_error(fmt::format(
                    "{}: seconds {} does not match bars x beatsPerBar x 60 / bpm = {}", where,
                    engine::NumberText(s.seconds), engine::NumberText(s.ExactSeconds(), 3)));
            }
            if (!FindStyle(s.style))
                throw std::runtime_error(
                    fmt::format("{}: unknown style \"{}\"", where, engine::Excerpt(s.style)));
            if (!ParseKey(s.key))
                throw std::runtime_error(
                    fmt::format("{}: bad key \"{}\"", where, engine::Excerpt(s.key)));
            // `insert` reports false in `second` when the value is already in the set, so the
            // later of two equal entries is the one named in the error. File names are compared
            // separately, as two ids could still share one.
            if (!ids.insert(s.id).second) throw std::runtime_error(where + ": duplicate id");
            if (!names.insert(s.fileName).second)
                throw std::runtime_error(where + ": duplicate fileName");
            // The spec is moved from here, so the checks that read it must stay above.
            out.push_back(std::move(s));
        }
    } catch (const std::exception& e) {
        error = fmt::format("{}: {}", file.string(), e.what());
        // Drops the entries that were accepted before the bad one.
        out.clear();
        return false;
    }
    return true;
}

// Follows the same steps as LoadSongs with fewer fields. `out` is emptied at the start, so earlier
// contents are lost even when the file cannot be read.
bool LoadSounds(const std::filesystem::path& file, std::vector<SoundSpec>& out,
                std::string& error) {
    out.clear();
    try {
        json root = ReadJson(file);
        std::set<std::string> ids, names;
        const json& sounds = List(root, "sounds");
        for (size_t i = 0; i < sounds.size(); ++i) {
            const json& e = sounds[i];
            std::string where = fmt::format("sounds[{}]", i);
            if (!e.is_object()) throw std::runtime_error(where + ": is not an object");
            SoundSpec s;
            s.id = Field(e, "id", json::value_t::string, where).get<std::string>();
            where = fmt::format("sounds[{}] ({})", i, engine::Excerpt(s.id));
            s.fileName = Field(e, "fileName", json::value_t::string, where).get<std::string>();
            if (!IsSafeFileName(s.fileName)) {
                throw std::runtime_error(where + ": fileName may only hold a-z, 0-9, '_' and '-'");
            }
            // An id is more than a label here: it has to be one that HasSoundEffect knows, so a
            // new entry in the list needs its effect in the program first.
            if (!HasSoundEffect(s.id))
                throw std::runtime_error(where + ": no sound effect has this id");
            if (!ids.insert(s.id).second) throw std::runtime_error(where + ": duplicate id");
            if (!names.insert(s.fileName).second)
                throw std::runtime_error(where + ": duplicate fileName");
            out.push_back(std::move(s));
        }
    } catch (const std::exception& e) {
        // Only the first problem is reported, since the throw ends the loop.
        error = fmt::format("{}: {}", file.string(), e.what());
        out.clear();
        return false;
    }
    return true;
}

}  // namespace songsynth
