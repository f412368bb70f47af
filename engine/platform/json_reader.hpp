#pragma once
// Reading JSON files that may be damaged or hostile: content files, headless scripts. The file's
// size is checked before a byte of it is read, so a 947 MB file costs nothing; the text is
// parsed in one pass whose time grows with its length alone; nesting that would cost memory and
// time with the square of its depth is refused, and so, where the reader asks, is a key given
// twice in one object (the parser would keep the last one silently: the author should choose).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Far deeper than any file we read is laid out.
inline constexpr size_t kMaxJsonDepth = 64;

// Every authored content file: fifty times the largest we ship (the block plans, about 160 KB),
// small enough that its parsed form takes at most a few hundred megabytes.
inline constexpr std::uintmax_t kMaxContentFileBytes = 8u << 20;

struct JsonFileLimits {
    std::uintmax_t maxBytes = kMaxContentFileBytes;
    // Who may be no larger, as the refusal says it: "a content file", "a script".
    std::string_view what = "a content file";
    bool refuseRepeatedKeys = true;
};

// What was wrong, without the file's name: each reader names its file its own way. One line;
// values and keys it quotes are cut short (see Excerpt).
class JsonFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws JsonFileError: "file is missing or unreadable", "is a folder, not a file", "is N bytes;
// a content file may be at most M (8 MiB)", "not valid JSON (...)", "field PATH: is nested more
// than 64 lists or objects deep", "field PATH: is given twice in one object".
nlohmann::json ReadJsonFile(const std::string& path, const JsonFileLimits& limits);

// The same parse of a text already in memory.
nlohmann::json ParseJsonText(std::string_view text, bool refuseRepeatedKeys);

}  // namespace engine
