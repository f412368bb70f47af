#include <gtest/gtest.h>

#include "engine/core/message_text.hpp"

namespace {

void ExpectExcerpt(const std::string& value, const std::string& excerpt) {
    EXPECT_EQ(engine::Excerpt(value), excerpt) << value.size() << " bytes";
}

TEST(MessageText, AnExcerptKeepsAShortValueAndCutsALongOneToEightyCharacters) {
    const std::string eighty(80, 'A');
    const std::string e = "\xc3\xa9";  // U+00E9, two bytes
    std::string eightyE, eightyEscapes;
    for (int i = 0; i < 80; ++i) {
        eightyE.append(e);
        eightyEscapes.append("\\n");
    }
    ExpectExcerpt("UI_BACK", "UI_BACK");
    ExpectExcerpt(eighty, eighty);
    ExpectExcerpt(eighty + 'B', eighty + "...");
    ExpectExcerpt(std::string(20000000, 'A'), eighty + "...");
    // Characters, not bytes, and a character is never cut in two.
    ExpectExcerpt(eightyE + e, eightyE + "...");
    // One line whatever the value holds; the escapes do not count against the 80.
    ExpectExcerpt("UI_\nBACK\x01", "UI_\\nBACK\\x01");
    ExpectExcerpt(std::string(100, '\n'), eightyEscapes + "...");
    // Bytes no UTF-8 sequence expects each count as a character: still cut short.
    const std::string strays(80, '\x80');
    ExpectExcerpt(strays + strays, strays + "...");
}

TEST(MessageText, AListOfProblemsShowsTheFirstTwentyThenCountsTheRest) {
    const auto lines = [](size_t count) {
        return engine::ProblemLines(count, [](size_t i) { return "problem " + std::to_string(i); });
    };
    EXPECT_TRUE(lines(0).empty());
    EXPECT_EQ(lines(20).size(), 20u);
    EXPECT_EQ(lines(20).back(), "problem 19");
    const std::vector<std::string> many = lines(299971);
    ASSERT_EQ(many.size(), 21u);
    EXPECT_EQ(many[19], "problem 19");
    EXPECT_EQ(many.back(), "... and 299951 more");
}

}  // namespace
