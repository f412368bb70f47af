#include "content_judge.hpp"

namespace drill {

namespace {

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
    for (const std::string& e : errorLines)
        if (e.find('\n') != std::string::npos || e.find('\r') != std::string::npos)
            return "an error line spans several lines: " + Shorten(e);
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
