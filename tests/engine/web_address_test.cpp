/*
 * Runs a table of strings through IsWebAddress, which must accept http and https addresses with a
 * host and reject other schemes, blanks, control and invisible characters, direction marks and
 * malformed UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/platform/open_url.hpp"

namespace {

TEST(WebAddress, OnlyPlainHttpAddressesCount) {
    struct Case {
        std::string url;
        bool ok;
    };
    // The scheme is matched without regard to case, and letters outside ASCII are fine in host and
    // path. The right-to-left row is split into two literals because a hex escape takes in every
    // hex digit that follows, so the f and d of the tail would join it.
    const Case cases[] = {
        {"https://floatwell.example.org/privacy", true},
        {"HTTP://floatwell.example.org/a?b=c#d", true},
        {"https://例え.jp/パス", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a.example/ x", false},
        {"https://a.example/\tx", false},
        {"https://a.example/\x7f", false},
        {"https://a.example/\xc2\x85", false},  // U+0085, a C1 control
        {"https://a.example/\xe2\x80\xae"
         "fdp.exe",
         false},                                    // U+202E, right-to-left override
        {"https://a.example/\xe2\x80\xaa", false},  // U+202A
        {"https://a.example/\xe2\x81\xa6", false},  // U+2066
        {"https://a.example/\xe2\x81\xa9", false},  // U+2069
        {"https://a.example/\xe2\x80\x8e", false},  // U+200E
        {"https://a.example/\xe2\x80\x8f", false},  // U+200F
        {"https://a.example/\xd8\x9c", false},      // U+061C
        {"https://a.example/\xe2\x80\x8b", false},  // U+200B, zero width
        {"https://a.example/\xef\xbb\xbf", false},  // U+FEFF
        {"https://a.example/\xff", false},          // not UTF-8
        {"https://a.example/\xc0\xaf", false},      // overlong '/'
        {"https://a.example/\xed\xa0\x80", false},  // a surrogate
        {"https://a.example/\xe2\x80", false},      // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsWebAddress(c.url), c.ok) << c.url;
}

}  // namespace
