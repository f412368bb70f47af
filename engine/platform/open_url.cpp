#include "engine/platform/open_url.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// The next code point of well-formed UTF-8 at `i`, advancing `i`; -1 for a malformed sequence
// (overlong forms, surrogates and values past U+10FFFF included).
long NextCodePoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    long cp = 0;
    long lowest = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2, cp = lead & 0x1f, lowest = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, cp = lead & 0x0f, lowest = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, cp = lead & 0x07, lowest = 0x10000;
    } else {
        return -1;
    }
    if (i + static_cast<size_t>(length) > text.size()) return -1;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xc0) != 0x80) return -1;
        cp = (cp << 6) | (next & 0x3f);
    }
    if (cp < lowest || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
    i += static_cast<size_t>(length);
    return cp;
}

// Characters that show nothing or turn the text's direction: an address holding one can read as
// another address than the one it opens.
bool IsHiddenOrDirectional(long cp) {
    return (cp >= 0x80 && cp <= 0x9f) ||      // C1 controls
           cp == 0x061c ||                    // Arabic letter mark
           (cp >= 0x200b && cp <= 0x200f) ||  // zero-width, LRM, RLM
           (cp >= 0x2028 && cp <= 0x202e) ||  // separators, embeddings, overrides
           (cp >= 0x2060 && cp <= 0x2069) ||  // word joiner, isolates
           cp == 0xfeff;                      // zero-width no-break space
}

}  // namespace

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i)
            if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return url.size() > i;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (size_t i = 0; i < url.size();) {
        const long cp = NextCodePoint(url, i);
        if (cp < 0 || cp <= 0x20 || cp == 0x7f || IsHiddenOrDirectional(cp)) return false;
    }
    return true;
}

bool OpenUrlWithDesktop(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    // Fork twice so the opener is adopted by init and never lingers as our zombie.
    pid_t child = fork();
    if (child < 0) {
        Log::Error("Error: could not start the browser for " + url);
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            setsid();
            const char* argv[] = {"xdg-open", url.c_str(), nullptr};
            execvp("xdg-open", const_cast<char* const*>(argv));
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
