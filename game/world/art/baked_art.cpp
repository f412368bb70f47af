/*
 * Keeps one process-wide map of art textures and decides where each of them comes from. Baked
 * looks in the map first, then in the pack, which Pack opens on the first request, and runs the
 * painter only when neither has the texture. BakeAllArt turns the files off, asks for the art so
 * that the map fills up, and then writes that map out as the new pack.
 */
#include "game/world/art/baked_art.hpp"

#include <map>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/platform/paths.hpp"
#include "engine/ui/font.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/art_pack.hpp"
#include "game/world/art/combo_sprites.hpp"
#include "game/world/art/ui_atlas.hpp"

namespace art {

namespace {

struct BakedState {
    std::string path;  // empty: paint everything
    bool opened = false;
    std::unique_ptr<ArtPack> pack;
    // Every texture handed out, baked or painted: the same one each time, and, when baking, what
    // goes into the file.
    std::map<std::string, engine::TexturePtr, std::less<>> textures;
    int painted = 0;
};

BakedState& State() {
    static BakedState state;
    return state;
}

// Reads from `path` from now on (nothing when it is empty); what was handed out stays.
void ReadFrom(std::string path) {
    BakedState& s = State();
    s.path = std::move(path);
    // Clearing the flag lets Pack try the new path, even if opening the previous one failed.
    s.opened = false;
    s.pack.reset();
}

ArtPack* Pack() {
    BakedState& s = State();
    if (!s.opened && !s.path.empty()) {
        // Set before the attempt, so a file that cannot be used is tried and logged once per path,
        // not again for each texture.
        s.opened = true;
        std::string why;
        bool stale = false;
        s.pack = ArtPack::Open(s.path, PaintersFingerprint(), why, stale);
        if (!s.pack)
            engine::Log::Info("Painting the art: the baked art " + s.path + " is not used: " + why);
    }
    return s.pack.get();
}

}  // namespace

std::string BakedArtPath(const std::string& resourcesDir) {
    return engine::paths::JoinPath(engine::paths::JoinPath(resourcesDir, "Art"), "painted_art.bin");
}

std::string BakedFontAtlasPath(const std::string& resourcesDir) {
    return engine::paths::JoinPath(engine::paths::JoinPath(resourcesDir, "Art"), "font_atlas.bin");
}

void UseBakedArt(const std::string& resourcesDir) {
    std::string path = BakedArtPath(resourcesDir);
    // Asking for the same folder again keeps the pack that is already open.
    if (path == State().path) return;
    ReadFrom(std::move(path));
    engine::Font::Default()->UseBakedAtlas(BakedFontAtlasPath(resourcesDir));
}

bool BakedArtIsCurrent(const std::string& resourcesDir) {
    std::string why;
    bool stale = false;
    // Opens a pack of its own and drops it, so the shared state and its textures are untouched.
    if (!ArtPack::Open(BakedArtPath(resourcesDir), PaintersFingerprint(), why, stale)) return false;
    return engine::Font::Default()->FitsBakedAtlas(BakedFontAtlasPath(resourcesDir), why);
}

engine::TexturePtr Baked(std::string_view name, const std::function<engine::TexturePtr()>& paint) {
    BakedState& s = State();
    if (auto it = s.textures.find(name); it != s.textures.end()) return it->second;
    engine::TexturePtr t;
    if (ArtPack* pack = Pack()) t = pack->Load(name);
    // Also reached when the pack is open but lacks the name or fails to read it, so one bad entry
    // costs one painting.
    if (!t) {
        t = paint();
        ++s.painted;
    }
    s.textures.emplace(std::string(name), t);
    return t;
}

int PaintedTextureCount() {
    return State().painted;
}

bool BakeAllArt(const std::string& resourcesDir, std::string& why) {
    // Nothing may come from older files: everything is painted and rasterised afresh.
    ReadFrom({});
    engine::Font::Default()->UseBakedAtlas({});
    for (const std::string& name : KnownTextureNames()) GetTexture(name);
    for (const std::string& name : KnownMaterialNames()) MakeMaterial(name);
    GetUiAtlas();
    // The result is dropped here because Baked has put the page in the map under
    // "combo_lettering".
    GetComboSprites();
    const std::string path = BakedArtPath(resourcesDir);
    if (!engine::paths::EnsureDirectory(engine::paths::ParentDir(path))) {
        why = "cannot make the folder of " + path;
        return false;
    }
    // The font atlas is saved only once the pack is written, so `why` tells of the first failure.
    return WriteArtPack(path, PaintersFingerprint(), State().textures, why) &&
           engine::Font::Default()->SaveAtlas(BakedFontAtlasPath(resourcesDir), why);
}

}  // namespace art
