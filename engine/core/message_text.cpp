/*
 * Makes arbitrary text fit for one-line messages. Excerpt cuts a value at a character boundary and
 * passes the piece through OneLineText, which escapes control bytes; ProblemLines caps how many
 * lines a list of problems yields.
 */
#include "engine/core/message_text.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// How many continuation bytes follow a byte that starts a UTF-8 sequence.
int ContinuationBytes(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    // ASCII, stray continuation bytes and invalid leads stand alone.
    return 0;
}

}  // namespace

std::string OneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Room for the backslash, the x, two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

std::string Excerpt(std::string_view value) {
    // A stray continuation byte, one no sequence expects, counts as a character of its own.
    size_t characters = 0;
    size_t end = 0;
    int expected = 0;
    for (; end < value.size(); ++end) {
        const auto byte = static_cast<unsigned char>(value[end]);
        if ((byte & 0xC0) == 0x80 && expected > 0) {
            --expected;
            continue;
        }
        // Checked only where a new character starts, so the 80th keeps all its bytes. With 81
        // letters the loop stops at end = 80; with exactly 80 it runs out and no "..." is added.
        if (characters == kMostQuotedCharacters) break;
        ++characters;
        expected = ContinuationBytes(byte);
    }
    if (end == value.size()) return OneLineText(value);
    // The limit counts characters before escaping, so the result can be longer than 80.
    return OneLineText(value.substr(0, end)) + "...";
}

std::vector<std::string> ProblemLines(size_t count,
                                      const std::function<std::string(size_t)>& line) {
    std::vector<std::string> lines;
    // A count of 23 gives 20 lines and then "... and 3 more".
    const size_t shown = std::min(count, kMostProblemsShown);
    lines.reserve(shown + 1);
    for (size_t i = 0; i < shown; ++i) lines.push_back(line(i));
    if (count > shown) lines.push_back("... and " + std::to_string(count - shown) + " more");
    return lines;
}

}  // namespace engine
