#pragma once
// Where Jelbo's skin texture ("character_skin") keeps what: the head's map (the whole width of
// its upper half, a sphere unrolled around its vertical axis with the face at the front), the
// torso's map, and flat swatches that small pieces (ears, nose, hair tufts) sample at one point.
// The painter and the mesh builder both read these rectangles, so they cannot disagree.

#include <glm/glm.hpp>

namespace art::jelbo_atlas {

struct UvRect {
    glm::vec2 min, max;
    glm::vec2 centre() const { return (min + max) * 0.5f; }
    glm::vec2 Map(glm::vec2 uv) const { return min + uv * (max - min); }
};

inline constexpr int kSize = 512;
inline constexpr UvRect kHead{{0.f, 0.5f}, {1.f, 1.f}};
inline constexpr UvRect kTorso{{0.f, 0.f}, {0.5f, 0.5f}};
inline constexpr UvRect kSkin{{0.5f, 0.f}, {0.75f, 0.25f}};
inline constexpr UvRect kHair{{0.75f, 0.f}, {1.f, 0.25f}};
inline constexpr UvRect kDark{{0.5f, 0.25f}, {0.75f, 0.5f}};
inline constexpr UvRect kWhite{{0.75f, 0.25f}, {1.f, 0.5f}};

// Where the face paints each eye, seen from the front on the unit sphere of the head (x to the
// side, mirrored for the other eye; y up): its centre and the radii of its ink rim. Whatever
// Jelbo wears over the eyes is fitted to these.
inline constexpr glm::vec2 kEyeCentre{0.29f, 0.14f};
inline constexpr glm::vec2 kEyeRadii{0.185f, 0.235f};

}  // namespace art::jelbo_atlas
