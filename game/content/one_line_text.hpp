#pragma once
// Content text quoted into an error (a name, a grid line, a colour) can hold line breaks and other
// control characters; shown escaped, every error stays one line of the log, as its reader expects.

#include <cstdio>
#include <string>
#include <string_view>

namespace content {

// Control characters become "\n", "\r", "\t" or "\xHH"; everything else, backslashes included,
// is kept, so escaping an escaped text changes nothing.
inline std::string OneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    return out;
}

}  // namespace content
