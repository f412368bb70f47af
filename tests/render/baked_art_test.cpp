// The baked art: the file keeps every texture as painted, is refused whole when cut, damaged or
// painted from other sources, and the build's file spares the game all painting.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/art_pack.hpp"
#include "game/world/art/baked_art.hpp"
#include "game/world/art/combo_sprites.hpp"
#include "game/world/art/textures.hpp"
#include "game/world/art/ui_atlas.hpp"

namespace fs = std::filesystem;
using engine::Rgba8;

namespace {

// The length of this text enters the offsets worked out in the damage test, so it can be reworded
// without touching them.
constexpr std::string_view kFingerprint = "painters-of-this-build";

class ArtPackTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run side by side apart. Clearing the
    // directory first matters because an earlier process with the same id may have died before its
    // destructor ran.
    ArtPackTest()
        : dir_(fs::temp_directory_path() / ("floatwell-art-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ArtPackTest() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // Three small textures that differ in every field the file keeps.
    static std::map<std::string, engine::TexturePtr, std::less<>> Textures() {
        // Width and height differ, so a reader that swapped them would be caught.
        auto odd = std::make_shared<engine::Texture>(3, 5, "odd");
        // No two pixels are alike, so a swapped row, column or channel shows up in the comparison:
        // pixel (2, 4) is {160, 200, 7, 249}. The largest values, 160 and 200, still fit a byte.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 3; ++x)
                odd->SetPixel(x, y,
                              {static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 50), 7,
                               static_cast<uint8_t>(255 - x - y)});
        odd->filter = engine::FilterMode::Mipmapped;
        odd->wrap = engine::WrapMode::Repeat;
        auto flat = std::make_shared<engine::Texture>(1, 1, "flat");
        flat->Fill({1, 2, 3, 4});
        flat->filter = engine::FilterMode::Point;
        auto wide = std::make_shared<engine::Texture>(64, 2, "wide");
        wide->Fill({200, 100, 50, 255});
        // The map sorts by name, so the order is flat, odd, wide whatever is written here. The
        // damage test relies on it when it calls "flat" texture 1 and "wide" texture 3.
        return {{"odd", odd}, {"flat", flat}, {"wide", wide}};
    }

    fs::path dir_;
};

}  // namespace

TEST_F(ArtPackTest, KeepsEveryTextureAsItWasPainted) {
    const auto textures = Textures();
    std::string why;
    ASSERT_TRUE(art::WriteArtPack(Path("art.bin"), kFingerprint, textures, why)) << why;
    EXPECT_FALSE(fs::exists(Path("art.bin.part"))) << "the temporary file is moved into place";

    // Starts as the opposite of what is expected, so the check below passes only if Open itself
    // writes the flag.
    bool stale = true;
    auto pack = art::ArtPack::Open(Path("art.bin"), kFingerprint, why, stale);
    ASSERT_TRUE(pack) << why;
    EXPECT_FALSE(stale);
    EXPECT_EQ(pack->Names(), (std::vector<std::string>{"flat", "odd", "wide"}));
    EXPECT_FALSE(pack->Has("absent"));
    // A name the file does not hold gives null, not a failure.
    EXPECT_EQ(pack->Load("absent"), nullptr);
    // Read out of order: each comes from its own place in the file.
    for (const char* name : {"wide", "odd", "flat"}) {
        const engine::TexturePtr& painted = textures.at(name);
        engine::TexturePtr read = pack->Load(name);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->width(), painted->width()) << name;
        EXPECT_EQ(read->height(), painted->height()) << name;
        EXPECT_EQ(read->filter, painted->filter) << name;
        EXPECT_EQ(read->wrap, painted->wrap) << name;
        EXPECT_EQ(read->pixels(), painted->pixels()) << name;
    }
}

TEST_F(ArtPackTest, ACutDamagedOrForeignFileIsRefusedWhole) {
    std::string why;
    ASSERT_TRUE(art::WriteArtPack(Path("good.bin"), kFingerprint, Textures(), why)) << why;
    std::string bytes;
    {
        std::ifstream in(Path("good.bin"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Where the first index entry begins: an 8-byte marker, 4 bytes, the fingerprint and 4 bytes
    // more. With the 22 characters used here that is byte 38.
    const size_t indexAt = 8 + 4 + kFingerprint.size() + 4;
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        // What the reader asks for, which need not be what the file was written with.
        std::string_view fingerprint;
        const char* why;
        bool stale;
    };
    std::string hugeSide = bytes;
    // Skips 2 bytes and the 4 letters of the name, then changes the highest byte of the width. Its
    // 1 becomes 0x7f000001, about 2.13 billion; 0x7f and not 0xff keeps it positive as a signed
    // number, so a test for negative sizes alone would not catch it.
    hugeSide[indexAt + 2 + 4 + 3] = '\x7f';  // the first texture ("flat") 2^31 pixels wide
    // Only a fingerprint mismatch counts as stale; the other refusals leave the flag false. Ten
    // bytes hold the whole marker but end inside the next field. Nine bytes into the index ends
    // within the width of the first texture. With just the last byte gone, the first two textures
    // still fit, so the third is the one reported.
    const Case cases[] = {
        {"missing", "", kFingerprint, "it is missing", false},
        {"another kind of file", "PNG and more" + bytes, kFingerprint,
         "it is not a file of baked art", false},
        {"other painters", bytes, "painters-of-another-build",
         "it was painted from other sources than this game's", true},
        {"cut in the header", bytes.substr(0, 10), kFingerprint, "its header is damaged", false},
        {"cut in the index", bytes.substr(0, indexAt + 9), kFingerprint,
         "texture 1 of its index is damaged", false},
        {"cut in the pixels", bytes.substr(0, bytes.size() - 1), kFingerprint,
         "texture 3 of its index is damaged", false},
        {"an impossible size", hugeSide, kFingerprint, "texture 1 of its index is damaged", false},
    };
    for (const Case& c : cases) {
        const std::string path = Path("case.bin");
        // Without this, a case that wants no file could find the one left by the case before it.
        fs::remove(path);
        if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
        // Begins wrong on purpose, so an Open that never sets the flag fails in either direction.
        bool stale = !c.stale;
        why.clear();
        EXPECT_EQ(art::ArtPack::Open(path, c.fingerprint, why, stale), nullptr) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_EQ(stale, c.stale) << c.what;
    }
}

// Everything the game's art can be asked for, as the game asks for it.
void AskForAllArt() {
    // The results are dropped, since only the paint count and the log matter to the caller. The
    // names come from the art's own lists, so a name added there is covered without a change here.
    for (const std::string& name : art::KnownTextureNames()) art::GetTexture(name);
    for (const std::string& name : art::KnownMaterialNames()) art::MakeMaterial(name);
    art::GetUiAtlas();
    art::GetComboSprites();
}

TEST(BakedArt, TheBuildsFilesSpareTheGameAllPaintingAndRasterising) {
    const std::string resources = FLOATWELL_BINARY_DIR "/resources";
    // Capture starts before the baked art is chosen, so a message from that step is seen as well
    // as one from a later request.
    engine::LogCapture log;
    art::UseBakedArt(resources);
    // The test compares against this starting value and not zero, because other tests in the
    // process may have painted already.
    const int painted = art::PaintedTextureCount();
    AskForAllArt();
    EXPECT_EQ(art::PaintedTextureCount(), painted)
        << "a texture the build does not bake, or a file painted from other sources";
    for (const engine::LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.starts_with("Painting the art")) << line.text;
    EXPECT_TRUE(art::BakedArtIsCurrent(resources)) << "the font's atlas is not this face's";
}

TEST_F(ArtPackTest, WithoutAUsableFileTheArtIsPaintedAndSaysSoOnce) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file
        const char* why;
    };
    std::string why;
    // Sound in every respect but its fingerprint, so staleness is the only reason to refuse it.
    ASSERT_TRUE(
        art::WriteArtPack(Path("foreign.bin"), "painters-of-another-build", Textures(), why));
    std::string foreign;
    {
        std::ifstream in(Path("foreign.bin"), std::ios::binary);
        foreign.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The damaged file has the right 8-byte marker but only 2 bytes after it. It therefore gets
    // past the check of the file's kind and fails on its header.
    const Case cases[] = {
        {"missing", "", "it is missing"},
        {"stale", foreign, "it was painted from other sources than this game's"},
        {"damaged", "FWARTPK1\xff\xff", "its header is damaged"},
    };
    for (const Case& c : cases) {
        // Each case has a resources directory of its own, so no file carries over to the next.
        const fs::path resources = dir_ / c.what;
        const std::string path = art::BakedArtPath(resources.string());
        fs::create_directories(fs::path(path).parent_path());
        if (!c.bytes.empty()) std::ofstream(path, std::ios::binary) << c.bytes;
        // Comes before the capture on the next line, so the single line expected below has to be
        // logged by the painting, not by this call. It must also let the message appear again for
        // each new case.
        art::UseBakedArt(resources.string());
        engine::LogCapture log;
        const int painted = art::PaintedTextureCount();
        // Names no other test asks for, so both are painted here.
        static int made = 0;
        // The counter is static and keeps rising over the cases (1 and 2, then 3 and 4), so a
        // slide kept from an earlier case cannot stand in for a painting.
        const std::string first = "slide_first_" + std::to_string(++made);
        const std::string second = "slide_second_" + std::to_string(++made);
        EXPECT_TRUE(art::PaintSlideTexture(first, engine::Color::White(), engine::Color::Black()));
        EXPECT_TRUE(art::PaintSlideTexture(second, engine::Color::White(), engine::Color::Black()));
        EXPECT_EQ(art::PaintedTextureCount(), painted + 2) << c.what;
        // Two paintings but one line: the second must stay silent.
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
        EXPECT_EQ(log.Lines()[0].text,
                  "Painting the art: the baked art " + path + " is not used: " + c.why);
    }
}
