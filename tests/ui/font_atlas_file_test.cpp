// The font's atlas on disk: read back, it is the atlas rasterising would have made; made for
// another face, cut or damaged, it is passed over with one line and the glyphs are rasterised.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/font.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a face with outlines and a scratch directory of its own, removed again at the
// end.
class FontAtlasFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without outlines there is nothing to bake or compare. TearDown still runs after the
        // skip, with dir_ empty, and removes nothing.
        if (!Font::Default()->HasOutlines()) GTEST_SKIP() << "no interface font installed";
        face_ = Font::Default()->name();
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("floatwell-font-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Bakes from a freshly loaded font, so the file does not depend on glyphs another test has
    // asked for. The path is returned even if saving failed, with that failure already recorded.
    std::string Saved() {
        const std::string path = (dir_ / "atlas.bin").string();
        std::string why;
        EXPECT_TRUE(Font::Load(face_)->SaveAtlas(path, why)) << why;
        return path;
    }
    static void ExpectSameGlyph(Font& a, Font& b, uint32_t codepoint) {
        const Font::AtlasGlyph &ga = a.AtlasEntry(codepoint), &gb = b.AtlasEntry(codepoint);
        EXPECT_EQ(ga.uv, gb.uv) << codepoint;
        EXPECT_EQ(ga.min, gb.min) << codepoint;
        EXPECT_EQ(ga.max, gb.max) << codepoint;
        EXPECT_EQ(ga.empty, gb.empty) << codepoint;
    }

    std::string face_;
    fs::path dir_;
};

}  // namespace

TEST_F(FontAtlasFileTest, ABakedAtlasIsTheOneRasterisingMakes) {
    const std::string path = Saved();
    // Two separate loads of one face: only the second is told about the file, and the first is the
    // reference.
    FontPtr rasterised = Font::Load(face_), baked = Font::Load(face_);
    std::string why;
    EXPECT_TRUE(baked->FitsBakedAtlas(path, why)) << why;
    baked->UseBakedAtlas(path);
    LogCapture log;
    EXPECT_EQ(baked->atlas()->pixels(), rasterised->atlas()->pixels());
    // The log must stay empty, since passing over the file would give equal pixels too and hide
    // the failure. The first line is read only when there is one.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    for (uint32_t codepoint : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{'!'}, uint32_t{'~'}})
        ExpectSameGlyph(*rasterised, *baked, codepoint);
    // A character outside the file goes where it would have gone.
    ExpectSameGlyph(*rasterised, *baked, 0xE9);
}

TEST_F(FontAtlasFileTest, AFileForAnotherFaceCutOrDamagedIsRefused) {
    std::string bytes;
    {
        std::ifstream in(Saved(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string otherFace = bytes;
    // Flipping one bit leaves the length and the rest of the file intact, so only the key can give
    // the file away.
    otherFace[8] = static_cast<char>(otherFace[8] ^ 1);  // the key
    std::string wideShelf = bytes;
    wideShelf[16 + 3] = '\x7f';  // the shelf's x, far beyond the atlas
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        const char* why;
    };
    // The last two lengths are off by a single byte in either direction, and both get the same
    // reason.
    const Case cases[] = {
        {"missing", "", "it is missing"},
        {"not an atlas", "FWART" + bytes, "it is not a font atlas"},
        {"another face", otherFace, "it was made for another face"},
        {"damaged header", wideShelf, "its header is damaged"},
        {"cut", bytes.substr(0, bytes.size() - 1), "it is cut or damaged"},
        {"longer", bytes + "x", "it is cut or damaged"},
    };
    for (const Case& c : cases) {
        const std::string path = (dir_ / "case.bin").string();
        // The cases share one path, so the previous file has to go before the next is written or
        // left missing.
        fs::remove(path);
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the font looks.
        if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
        FontPtr font = Font::Load(face_);
        std::string why;
        EXPECT_FALSE(font->FitsBakedAtlas(path, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        font->UseBakedAtlas(path);
        // Capturing starts after the path is handed over, so the one line expected must come from
        // the first glyph lookup, when the file is actually tried.
        LogCapture log;
        EXPECT_FALSE(font->AtlasEntry('A').empty) << c.what << ": rasterised instead";
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].text,
                  "Rasterising the font: the baked atlas " + path + " is not used: " + c.why);
    }
}
