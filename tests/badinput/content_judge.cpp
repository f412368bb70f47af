#include "content_judge.hpp"

#include <fmt/format.h>

#include "engine/core/message_text.hpp"

namespace drill {

namespace {

// A problem quotes at most 80 characters of any value, beside a file and a field path.
constexpr size_t kLongestErrorLine = 1000;
// A screenful: the first twenty problems, the count of the rest, the line saying the game
// cannot start.
constexpr size_t kMostErrorLines = engine::kMostProblemsShown + 2;

// A clip the sound list names but that cannot be read is reported and left empty; the game
// starts without that sound.
bool IsMissingClipLine(const std::string& text) {
    return text.rfind("Cannot load the audio clip", 0) == 0;
}

std::string Shorten(const std::string& text) {
    std::string out = text.substr(0, 300);
    if (out.size() < text.size()) out.append("...");
    return out;
}

}  // namespace

std::string JudgeContentLoad(const std::string& file, bool loaded,
                             const std::vector<std::string>& errorLines) {
    size_t problemLines = 0;
    for (const std::string& e : errorLines) {
        if (e.find('\n') != std::string::npos || e.find('\r') != std::string::npos)
            return "an error line spans several lines: " + Shorten(e);
        if (e.size() > kLongestErrorLine)
            return fmt::format("an error line of {} characters: {}", e.size(), Shorten(e));
        if (!IsMissingClipLine(e)) ++problemLines;
    }
    if (problemLines > kMostErrorLines)
        return fmt::format("{} error lines bury the first: {}", problemLines,
                           Shorten(errorLines.front()));
    if (loaded) {
        for (const std::string& e : errorLines)
            if (!IsMissingClipLine(e)) return "the content loaded but logged " + Shorten(e);
        return {};
    }
    if (errorLines.empty()) return "the content was refused without an error line";
    for (const std::string& e : errorLines)
        if (e.find(file) != std::string::npos) return {};
    return "no error line names " + file + "; the first is: " + Shorten(errorLines.front());
}

}  // namespace drill
