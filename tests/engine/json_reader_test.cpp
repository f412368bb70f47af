/*
 * Checks the JSON reader from two sides: accepted text must give the document nlohmann's parse
 * gives, and refused input must give an exact or bounded message. Two Refusal helpers, one for
 * text and one for files, turn the outcome into a string, with "read" meaning nothing was refused,
 * so a test compares both outcomes the same way. The file tests work in a temporary folder of
 * their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/json_reader.hpp"

namespace fs = std::filesystem;

namespace {

// Catches JsonFileError only, so another exception type escapes and fails the test instead of
// passing for a refusal.
std::string Refusal(std::string_view text, bool refuseRepeatedKeys = true) {
    try {
        engine::ParseJsonText(text, refuseRepeatedKeys);
    } catch (const engine::JsonFileError& e) {
        return e.what();
    }
    return "read";
}

TEST(JsonReader, BuildsTheSameDocumentAsTheLibrarysOwnParse) {
    const std::string text =
        R"({"steps": [{"wait_frames": 3}, {"drag": {"from": [1, 2.5], "to": [-3, 4e2]}}, [], {}],
            "seed": "18446744073709551615", "n": 18446744073709551615, "m": -9223372036854775808,
            "flags": [true, false, null], "nested": [[[1], [2, [3]]], {"a": {"b": [{}]}}],
            "text": "caf\u00e9 \"quoted\"\n"})";
    EXPECT_EQ(engine::ParseJsonText(text, true), nlohmann::json::parse(text));
}

TEST(JsonReader, RefusesWhatWouldCostOrHideSomethingAndNamesTheField) {
    struct Case {
        std::string text;
        std::string refusal;
    };
    // The path to the 65th nested list: each of the 64 lists around it holds the next as element
    // 0.
    std::string sixtyFour;
    for (int i = 0; i < 64; ++i) sixtyFour += "[0]";
    // Depth 64 passes and 65 is refused. The 100000 brackets are never closed, yet the depth
    // message is expected, so the refusal must come before the parser reaches the end of the text.
    // Indexes in a path count from 0: music[1] is the second object.
    const std::vector<Case> cases{
        Case{std::string(64, '[') + std::string(64, ']'), "read"},
        Case{std::string(65, '[') + std::string(65, ']'),
             "field " + sixtyFour + ": is nested more than 64 lists or objects deep"},
        Case{std::string(100000, '['),
             "field " + sixtyFour + ": is nested more than 64 lists or objects deep"},
        Case{R"({"music": [{"price": 1}, {"price": 100, "price": 5}]})",
             "field music[1].price: is given twice in one object"},
        Case{R"({"a": {"b": [1, 2, {"c": [[0], {"d": 1, "d": 2}]}]}})",
             "field a.b[2].c[1].d: is given twice in one object"},
        Case{R"({"termsUrl": 1, "termsUrl": 2})", "field termsUrl: is given twice in one object"},
        // A key quoted into the path is cut short like any other value.
        Case{"{\"" + std::string(100000, 'k') + "\": 1, \"" + std::string(100000, 'k') + "\": 2}",
             "field " + std::string(80, 'k') + "...: is given twice in one object"},
    };
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), c.refusal) << c.text.substr(0, 80);
    EXPECT_EQ(Refusal(R"([{"wait_frames": 1, "wait_frames": 2}])", false), "read");
}

TEST(JsonReader, AParserErrorQuotesAtMostEightyCharactersOfWhatItRead) {
    // A string that never ends, a number too large for a double, and a string broken by a raw
    // newline.
    for (const std::string& text :
         {"[\"" + std::string(20000000, 'A'), "[1e" + std::string(100000, '9') + "]",
          "[\"" + std::string(100000, 'A') + "\n\"]"}) {
        const std::string refusal = Refusal(text);
        EXPECT_EQ(refusal.rfind("not valid JSON (", 0), 0u) << refusal;
        EXPECT_LT(refusal.size(), 300u) << refusal.substr(0, 300);
        EXPECT_NE(refusal.find("..."), std::string::npos) << refusal;
    }
}

// The process id in the folder's name keeps test processes running at once from deleting each
// other's files.
class JsonFile : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir); }
    // Inside the fixture's tests this hides the free Refusal.
    std::string Refusal(const fs::path& path, std::uintmax_t maxBytes) const {
        try {
            engine::ReadJsonFile(path.string(), {maxBytes, "a test file", true});
        } catch (const engine::JsonFileError& e) {
            return e.what();
        }
        return "read";
    }
    const fs::path dir = [] {
        const fs::path d =
            fs::temp_directory_path() / ("floatwell-json-reader-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
};

TEST_F(JsonFile, AFileIsRefusedByItsSizeBeforeItIsReadAndNamedWhenItIsNoFile) {
    // Each temporary stream closes at the end of its statement, so the bytes are on file before
    // the reader opens it.
    std::ofstream(dir / "small.json") << "[1, 2, 3]";
    std::ofstream(dir / "large.json") << "[" << std::string(2000, ' ') << "1]";
    fs::create_directory(dir / "folder.json");
    // The limit is inclusive: the 9 bytes pass at 9 and are refused at 8.
    EXPECT_EQ(Refusal(dir / "small.json", 9), "read");
    EXPECT_EQ(Refusal(dir / "small.json", 8), "is 9 bytes; a test file may be at most 8 bytes");
    EXPECT_EQ(Refusal(dir / "large.json", 1u << 20), "read");
    EXPECT_EQ(Refusal(dir / "large.json", 1000),
              "is 2003 bytes; a test file may be at most 1000 bytes");
    EXPECT_EQ(Refusal(dir / "folder.json", 1000), "is a folder, not a file");
    EXPECT_EQ(Refusal(dir / "missing.json", 1000), "file is missing or unreadable");
    // A device that never ends is read no further than the limit.
    EXPECT_EQ(Refusal("/dev/zero", 1u << 20),
              "is more than 1 MiB; a test file may be at most that");
}

}  // namespace
