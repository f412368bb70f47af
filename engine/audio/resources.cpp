/*
 * Turns a resource path or a plain file path into a decoded clip. A resource path is first checked
 * and joined to the resources folder, then looked up as .ogg and after that as .wav; a plain file
 * path skips those checks. Both routes read the whole file into memory and hand the bytes to one
 * of the two decoders. The helpers only fill an error string; the two loaders log one line per
 * failure and return null.
 */
#include "engine/audio/resources.hpp"

#include <fstream>

#include "engine/audio/pcm_decoders.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"

namespace engine::Resources {

namespace {

// Larger than any song we ship many times over; a bigger file is a mistake, not a clip.
constexpr std::streamoff kMaxClipFileBytes = 512ll * 1024 * 1024;

// A static inside the function exists from the first call, whatever order other statics are built
// in. Empty means no folder has been set or asked for yet.
std::optional<std::string>& Dir() {
    static std::optional<std::string> dir;
    return dir;
}

bool ReadWholeFile(const std::string& file, std::vector<uint8_t>& out, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    // The stream was opened at its end, so the position is the file's size.
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxClipFileBytes) {
        error = "is too large to be a clip";
        return false;
    }
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        error = "cannot be read";
        return false;
    }
    return true;
}

std::string BaseName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<AudioClip> DecodeFile(const std::string& file, bool isOgg, std::string name,
                                      std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes, error)) return nullptr;
    return isOgg ? DecodeOggVorbis(bytes, std::move(name), error)
                 : DecodeWav(bytes, std::move(name), error);
}

}  // namespace

void SetResourcesDir(std::string dir) {
    Dir() = std::move(dir);
}

const std::string& ResourcesDir() {
    // The default is looked up on first need and then kept, as if it had been set.
    if (!Dir()) Dir() = paths::DefaultResourcesDir();
    return *Dir();
}

std::optional<std::string> ResolvePath(std::string_view path, std::string_view extension,
                                       std::string& error) {
    if (path.empty()) {
        error = "the path is empty";
        return std::nullopt;
    }
    if (path.front() == '/') {
        error = "absolute paths are not resource paths";
        return std::nullopt;
    }
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7f) {
            error = "the path holds a control character or a backslash";
            return std::nullopt;
        }
    }
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // the length, and finds an empty part. After a last part without a slash, start is one past
    // the length and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            error = "the path has an empty, '.' or '..' part";
            return std::nullopt;
        }
        start = end + 1;
    }
    return paths::JoinPath(ResourcesDir(), std::string(path) + std::string(extension));
}

AudioClipPtr LoadAudioClip(std::string_view path) {
    std::string error;
    const auto ogg = ResolvePath(path, ".ogg", error);
    if (!ogg) {
        Log::Error("Cannot load the audio clip \"" + std::string(path) + "\": " + error);
        return nullptr;
    }
    // Cannot fail once the .ogg call has passed, since the checks look at the path and not the
    // extension; that is why *wav is read below without a test.
    const auto wav = ResolvePath(path, ".wav", error);
    const bool isOgg = paths::FileExists(*ogg);
    const std::string& file = isOgg ? *ogg : *wav;
    if (!isOgg && !paths::FileExists(*wav)) {
        Log::Error("Cannot load the audio clip \"" + std::string(path) +
                   "\": no .ogg or .wav file in " + ResourcesDir());
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = DecodeFile(file, isOgg, BaseName(path), error);
    if (!clip) {
        Log::Error("Cannot load the audio clip \"" + std::string(path) + "\" from " + file + ": " +
                   error);
        return nullptr;
    }
    return clip;
}

AudioClipPtr LoadAudioFile(const std::string& file) {
    std::string error;
    // The length test comes first because size() - 4 would wrap for a shorter name. The match is
    // exact, and any other ending goes to the WAV decoder.
    const bool isOgg = file.size() >= 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
    std::shared_ptr<AudioClip> clip = DecodeFile(file, isOgg, BaseName(file), error);
    if (!clip) {
        Log::Error("Cannot load the audio clip " + file + ": " + error);
        return nullptr;
    }
    return clip;
}

}  // namespace engine::Resources
