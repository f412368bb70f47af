#pragma once
// The painted art, baked. Painting every texture (the ripples, the slides, the logos, the
// interface atlas, the combo lettering, Jelbo's looks) takes longer than the rest of start-up,
// and every process of the balance report would pay it again, so the build paints them once
// (floatwell-art, run like the song synthesiser) into <resources>/Art/painted_art.bin and the
// game reads them back. The file names the fingerprint of the painters' sources it was painted
// from: a game built from other sources paints for itself, as it does without the file, and
// says so in one info line. The interface font's atlas of the usual characters goes beside it
// (<resources>/Art/font_atlas.bin), made for one face, and is rasterised afresh for any other.
//
//   art::UseBakedArt(resourcesDir);                       // once, before the first texture
//   TexturePtr t = art::Baked("water_ripples", PaintRipples);

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/texture.hpp"

namespace art {

// A SHA-256 of the painters' sources, made by the build (see game/CMakeLists.txt).
std::string_view PaintersFingerprint();

// The baked art's files under a resources folder.
std::string BakedArtPath(const std::string& resourcesDir);
std::string BakedFontAtlasPath(const std::string& resourcesDir);

// Reads textures from BakedArtPath(resourcesDir) from now on, the file being opened when the
// first texture is asked for, and gives the interface font its baked atlas. Until it is called
// (tools, tests) everything is painted and rasterised.
void UseBakedArt(const std::string& resourcesDir);

// Whether both files under `resourcesDir` were made from this build's painters and face.
bool BakedArtIsCurrent(const std::string& resourcesDir);

// The shared texture `name`: from the baked art when it holds it, else painted by `paint` (once;
// every later call gets the same texture).
engine::TexturePtr Baked(std::string_view name, const std::function<engine::TexturePtr()>& paint);

// Textures painted by this process so far (the rest came from the baked art).
int PaintedTextureCount();

// Paints every texture the game's art can be asked for and writes them all to
// BakedArtPath(resourcesDir), and the font's atlas to BakedFontAtlasPath(resourcesDir); false
// with `why` when a file cannot be written.
bool BakeAllArt(const std::string& resourcesDir, std::string& why);

}  // namespace art
