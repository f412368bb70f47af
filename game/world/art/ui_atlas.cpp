/*
 * Lays the interface pictures out on a square page, paints them there from signed distance shapes
 * and cuts one sprite per cell. LayOutCells only decides places, slice borders and paint
 * callbacks; nothing is drawn until GetUiAtlas hands those callbacks to Baked as the way to make
 * the page. The sprite rectangles come from the same list, so the page and the layout have to
 * agree: a page made with another order of cells would show the wrong pictures. Icons draw through
 * Cell on a 128-unit grid, while button faces and panels work directly in page pixels.
 */
#include "game/world/art/ui_atlas.hpp"

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

#include "game/world/art/baked_art.hpp"
#include "game/world/art/painter.hpp"
#include "game/world/art/palette.hpp"

namespace art {

namespace {

// Both the width at which Shelf wraps and the side of the texture, so the two cannot drift apart.
constexpr int kPage = 1024;
constexpr float kPi = 3.14159265f;

// Places cells left to right in rows.
class Shelf {
public:
    // Returns the corner for a w x h cell and moves on. A cell that ends exactly at the page's
    // edge still fits: eight 128-wide icons fill a row and the ninth wraps. Only the width is
    // checked, so the caller keeps the total height within kPage; the present layout ends at 960
    // of 1024.
    glm::ivec2 Place(int w, int h) {
        if (x_ + w > kPage) {
            x_ = 0;
            y_ += row_;
            row_ = 0;
        }
        glm::ivec2 at{x_, y_};
        x_ += w;
        // The tallest cell sets the row's height, so a 96-high pill after 192-high panels does not
        // pull the next row up into them.
        row_ = std::max(row_, h);
        return at;
    }

private:
    int x_ = 0, y_ = 0, row_ = 0;
};

// A drawing window onto one square of the page. It borrows the painter by reference, so it must
// not outlive the paint call it was made for.
struct Cell {
    Painter& paint;
    glm::vec2 o;  // the cell's lower-left corner
    float size;
    glm::vec4 Bounds() const { return {o.x, o.y, size, size}; }
    // Distances in cell units: icons are drawn on a 128-unit grid whatever the cell's size.
    glm::vec2 L(glm::vec2 p) const { return (p - o) * (128.f / size); }
    // Turns a grid distance back into page pixels, the inverse of the scaling in L: in a 64-pixel
    // cell a distance of 8 becomes 4. At the present size of 128 both scales are 1.
    float S(float d) const { return d * size / 128.f; }
    // The shape is written in grid units, but the painter is given page distances. The softness is
    // passed on unscaled, so it does not follow the cell's size.
    void Fill(const std::function<float(glm::vec2)>& sd, Color c, float soft = 1.f) const {
        paint.Fill([&](glm::vec2 p) { return S(sd(L(p))); }, Bounds(), c, soft);
    }
    void Fill(const std::function<float(glm::vec2)>& sd, const std::function<Color(glm::vec2)>& c,
              float soft = 1.f) const {
        // The colour function gets grid points too, so a gradient can use the same numbers as the
        // shape it fills.
        paint.Fill([&](glm::vec2 p) { return S(sd(L(p))); }, Bounds(),
                   [&](glm::vec2 p) { return c(L(p)); }, soft);
    }
};

// Thickness counts to each side of the radius: r 38 with thickness 3 covers distances 35 to 41
// from the centre.
float Ring(glm::vec2 p, glm::vec2 c, float r, float thickness) {
    return std::fabs(glm::length(p - c) - r) - thickness;
}

// --- icons (a 128-unit grid, y up) --------------------------------------------------------

void Coin(const Cell& c) {
    // Later fills lie over earlier ones, so the order runs from shadow to highlight. The face sits
    // 4 units above the dark disc and is 6 smaller, which leaves a rim of 10 at the bottom and 2
    // at the top.
    c.Fill([](glm::vec2 p) { return SdCircle(p, {64, 60}, 56); }, Color(0, 0, 0, 0.22f), 6);
    c.Fill([](glm::vec2 p) { return SdCircle(p, {64, 66}, 56); }, palette::kGoldDark);
    c.Fill(
        [](glm::vec2 p) {
            // Covers y 20 to 120, which is why the gradient below subtracts 20 and divides by 100.
            return SdCircle(p, {64, 70}, 50);
        },
        [](glm::vec2 p) { return Mix(palette::kGold, palette::kGoldLight, (p.y - 20) / 100); });
    c.Fill([](glm::vec2 p) { return Ring(p, {64, 70}, 38, 3); }, Shade(palette::kGold, 0.85f));
    c.Fill([](glm::vec2 p) { return SdStar(p, {64, 70}, 24, 11, 5); }, Shade(palette::kGold, 0.8f));
    c.Fill([](glm::vec2 p) { return SdCapsule(p, {40, 102}, {56, 110}, 5); }, Color(1, 1, 1, 0.6f));
}

void Video(const Cell& c) {
    c.Fill(
        [](glm::vec2 p) {
            return SdRoundedRect(p, {12, 20}, {116, 104}, 20);
        },
        Color(0, 0, 0, 0.2f), 6);
    c.Fill(
        [](glm::vec2 p) {
            return SdRoundedRect(p, {12, 26}, {116, 110}, 20);
        },
        [](glm::vec2 p) { return Mix(palette::kVideoDark, palette::kVideo, (p.y - 26) / 84); });
    glm::vec2 tri[3] = {{50, 44}, {50, 92}, {90, 68}};
    // Subtracting a constant from a distance grows the shape by that much and rounds its corners;
    // the other polygon icons use this as well.
    c.Fill([&](glm::vec2 p) { return SdPolygon(p, tri, 3) - 4; }, Color::White());
}

void Star(const Cell& c) {
    c.Fill([](glm::vec2 p) { return SdStar(p, {64, 58}, 60, 27, 5); }, Color(0, 0, 0, 0.2f), 6);
    c.Fill([](glm::vec2 p) { return SdStar(p, {64, 64}, 60, 27, 5) - 2; }, palette::kGoldDark);
    c.Fill(
        [](glm::vec2 p) {
            return SdStar(p, {64, 66}, 50, 23, 5);
        },
        [](glm::vec2 p) { return Mix(palette::kGold, palette::kGoldLight, (p.y - 20) / 90); });
}

void Lock(const Cell& c, bool open) {
    const Color w = Color::White();
    // The open lock's shackle rises by 14. Its top then reaches 78 + 14 + 26 + 7 = 125, still
    // inside the 128-unit cell.
    float lift = open ? 14.f : 0.f;
    c.Fill(
        [lift](glm::vec2 p) {
            float arc = Ring(p, {64, 78 + lift}, 26, 7);
            // Below the ring's centre the distance is forced positive, which leaves only the upper
            // half as the bow.
            if (p.y < 78 + lift) arc = std::max(arc, 78 + lift - p.y);
            return arc;
        },
        w);
    // The legs stand at 64 - 26 and 64 + 26 with the ring's own half-width of 7, so they join the
    // bow without a step. They start at y 60, inside the body, whose top is at 72.
    c.Fill([lift](glm::vec2 p) { return SdCapsule(p, {38, 60}, {38, 78 + lift}, 7); }, w);
    // Without the right leg the raised bow hangs open on that side.
    if (!open) c.Fill([](glm::vec2 p) { return SdCapsule(p, {90, 60}, {90, 78}, 7); }, w);
    c.Fill(
        [](glm::vec2 p) {
            return Subtract(SdRoundedRect(p, {22, 12}, {106, 72}, 14), SdCircle(p, {64, 46}, 9));
        },
        w);
}

void Pause(const Cell& c) {
    c.Fill(
        [](glm::vec2 p) {
            return Union(SdCapsule(p, {44, 30}, {44, 98}, 13),
                         SdCapsule(p, {84, 30}, {84, 98}, 13));
        },
        Color::White());
}

void Play(const Cell& c) {
    glm::vec2 tri[3] = {{36, 22}, {36, 106}, {106, 64}};
    c.Fill([&](glm::vec2 p) { return SdPolygon(p, tri, 3) - 8; }, Color::White());
}

void Home(const Cell& c) {
    glm::vec2 roof[3] = {{14, 64}, {64, 112}, {114, 64}};
    c.Fill(
        [&](glm::vec2 p) {
            float house =
                Union(SdPolygon(p, roof, 3) - 4, SdRoundedRect(p, {28, 14}, {100, 70}, 6));
            // The door starts at y 10, below the wall's foot at 14, so the cut leaves no strip
            // under it.
            return Subtract(house, SdRoundedRect(p, {52, 10}, {76, 46}, 5));
        },
        Color::White());
}

void Settings(const Cell& c) {
    c.Fill(
        [](glm::vec2 p) {
            glm::vec2 d = p - glm::vec2(64, 64);
            float a = std::atan2(d.y, d.x);
            // cos(8a) peaks eight times a turn, giving eight teeth. The clamp flattens them:
            // nothing at a cosine of 0.1 or less, the full 12 units from 0.5 up, so the rim steps
            // between radius 40 and 52.
            float teeth = 12.f * std::clamp((std::cos(8.f * a) - 0.1f) * 2.5f, 0.f, 1.f);
            return Subtract(glm::length(d) - (40.f + teeth), SdCircle(p, {64, 64}, 16));
        },
        Color::White());
}

void Music(const Cell& c) {
    const Color w = Color::White();
    c.Fill(
        [](glm::vec2 p) {
            float heads = Union(SdCircle(p, {38, 30}, 16), SdCircle(p, {92, 40}, 16));
            float stems =
                Union(SdCapsule(p, {51, 34}, {51, 100}, 6), SdCapsule(p, {105, 44}, {105, 108}, 6));
            float beam = SdCapsule(p, {51, 96}, {105, 106}, 9);
            return Union(Union(heads, stems), beam);
        },
        w);
}

void Sound(const Cell& c) {
    glm::vec2 cone[6] = {{14, 46}, {14, 82}, {38, 82}, {66, 108}, {66, 20}, {38, 46}};
    c.Fill([&](glm::vec2 p) { return SdPolygon(p, cone, 6) - 3; }, Color::White());
    // Two sound waves round the same centre, at the cone's mouth.
    for (float r : {22.f, 40.f}) {
        c.Fill(
            [r](glm::vec2 p) {
                float arc = Ring(p, {70, 64}, r, 5.5f);
                glm::vec2 d = p - glm::vec2(70, 64);
                // Negative within 0.8 radians of the rightward direction, so the max below keeps
                // only that part of the ring. The factor 30 turns radians into rough grid lengths,
                // about right for radii between 22 and 40.
                float side = std::fabs(std::atan2(d.y, d.x)) - 0.8f;
                return std::max(arc, side * 30.f);
            },
            Color::White());
    }
}

void Close(const Cell& c) {
    c.Fill(
        [](glm::vec2 p) {
            return Union(SdCapsule(p, {30, 30}, {98, 98}, 11),
                         SdCapsule(p, {30, 98}, {98, 30}, 11));
        },
        Color::White());
}

void Arrow(const Cell& c, bool right) {
    // Mirrors the arrow about x = 64: the tip lies at 86 for right and at 42 for left, the tails
    // at 46 and 82.
    float s = right ? 1.f : -1.f;
    c.Fill(
        [s](glm::vec2 p) {
            glm::vec2 tip{64 + 22 * s, 64};
            return Union(SdCapsule(p, tip, {64 - 18 * s, 104}, 12),
                         SdCapsule(p, tip, {64 - 18 * s, 24}, 12));
        },
        Color::White());
}

void Check(const Cell& c) {
    c.Fill(
        [](glm::vec2 p) {
            return Union(SdCapsule(p, {22, 66}, {52, 34}, 11),
                         SdCapsule(p, {52, 34}, {106, 96}, 11));
        },
        Color::White());
}

void Hand(const Cell& c) {
    const Color skin = Color::White();
    const Color edge(0.2f, 0.24f, 0.32f, 1.f);
    auto shape = [](glm::vec2 p) {
        float finger = SdCapsule(p, {58, 60}, {58, 112}, 11);
        float palm = SdRoundedRect(p, {40, 10}, {100, 66}, 20);
        float knuckles =
            Union(SdCapsule(p, {78, 52}, {78, 70}, 10), SdCapsule(p, {96, 46}, {96, 62}, 9));
        float thumb = SdCapsule(p, {42, 40}, {26, 60}, 10);
        return Union(Union(finger, palm), Union(knuckles, thumb));
    };
    // The same outline grown by 5 is painted first and the white hand over it, leaving a dark
    // border. The fingertip then ends at 112 + 11 + 5 = 128, the very top of the cell, so a longer
    // finger or a wider border would not fit.
    c.Fill([&](glm::vec2 p) { return shape(p) - 5; }, edge);
    c.Fill(shape, skin);
}

void Bolt(const Cell& c) {
    // The points follow the outline in order round the bolt; swapping two would make its edges
    // cross.
    glm::vec2 b[6] = {{70, 120}, {28, 58}, {60, 58}, {48, 8}, {100, 74}, {66, 74}};
    c.Fill([&](glm::vec2 p) { return SdPolygon(p, b, 6) - 3; }, palette::kGold);
}

void Replay(const Cell& c) {
    c.Fill(
        [](glm::vec2 p) {
            glm::vec2 d = p - glm::vec2(64, 62);
            float a = std::atan2(d.y, d.x);
            float arc = Ring(p, {64, 62}, 38, 9);
            // Open at the top right, where the arrow head sits.
            return a > 0.35f && a < 1.35f ? std::max(arc, 8.f) : arc;
        },
        Color::White());
    glm::vec2 head[3] = {{86, 118}, {108, 80}, {66, 84}};
    c.Fill([&](glm::vec2 p) { return SdPolygon(p, head, 3) - 2; }, Color::White());
}

void Phone(const Cell& c) {
    c.Fill(
        [](glm::vec2 p) {
            // The screen is cut out of the body rather than painted, so whatever lies behind the
            // icon shows through it.
            return Subtract(SdRoundedRect(p, {34, 6}, {94, 122}, 14),
                            SdRoundedRect(p, {41, 22}, {87, 106}, 4));
        },
        Color::White());
    c.Fill([](glm::vec2 p) { return SdCircle(p, {64, 14}, 4); }, Color::White());
}

// The countdown's disc: a deep pool-blue face in a white rim, with a soft drop shadow.
void CountdownRing(const Cell& c) {
    c.Fill([](glm::vec2 p) { return SdCircle(p, {64, 58}, 60); }, Color(0, 0, 0, 0.25f), 8);
    c.Fill([](glm::vec2 p) { return SdCircle(p, {64, 64}, 60); }, Color::White());
    c.Fill(
        [](glm::vec2 p) {
            // Spans y 12 to 116, the range the gradient below maps to 0 to 1; the white disc of
            // radius 60 beneath is left as an 8-unit rim.
            return SdCircle(p, {64, 64}, 52);
        },
        [](glm::vec2 p) { return Mix(palette::kPanelBlue, palette::kBlue, (p.y - 12) / 104); });
    c.Fill([](glm::vec2 p) { return Ring(p, {64, 64}, 44, 2); }, Color(1, 1, 1, 0.35f));
}

// A four-pointed glint for the coins' landing burst.
void Sparkle(const Cell& c) {
    c.Fill([](glm::vec2 p) { return SdStar(p, {64, 64}, 60, 12, 4); }, palette::kGoldLight);
    // The high softness lets the white core melt into the gold star.
    c.Fill([](glm::vec2 p) { return SdCircle(p, {64, 64}, 14); }, Color::White(), 6);
}

// --- faces and panels ----------------------------------------------------------------------

void ButtonFace(Painter& paint, glm::vec2 o, Color base) {
    const glm::vec4 bounds{o.x, o.y, 192, 192};
    // A rounded box 160 wide between heights y0 and y1 of the cell. An inset shrinks the corner
    // radius along with the sides, so nested outlines stay parallel.
    auto rect = [o](glm::vec2 p, float y0, float y1, float inset) {
        return SdRoundedRect(p, o + glm::vec2(16 + inset, y0 + inset),
                             o + glm::vec2(176 - inset, y1 - inset), 48 - inset);
    };
    paint.Fill([&](glm::vec2 p) { return rect(p, 6, 168, 0); }, bounds, Color(0, 0, 0, 0.28f), 14);
    // The dark body starts at 16 and the face over it at 26, with a common top at 176. The 10
    // pixels left at the bottom read as the button's thick edge.
    paint.Fill([&](glm::vec2 p) { return rect(p, 16, 176, 0); }, bounds, Shade(base, 0.72f));
    paint.Fill([&](glm::vec2 p) { return rect(p, 26, 176, 0); }, bounds,
               [&](glm::vec2 p) { return Mix(base, Shade(base, 1.25f), (p.y - o.y - 26) / 150); });
    paint.Fill(
        [&](glm::vec2 p) {
            // The gloss lies at y 152 to 164, wholly within the top 64-pixel border, so stretching
            // the button lengthens it but does not thicken it.
            return SdCapsule(p, o + glm::vec2(60, 158), o + glm::vec2(132, 158), 6);
        },
        bounds, Color(1, 1, 1, 0.28f), 2);
}

void Panel(Painter& paint, glm::vec2 o, Color body, bool shadow) {
    const glm::vec4 bounds{o.x, o.y, 192, 192};
    // Must come before the body, which covers most of it. Under a translucent body it would show
    // through, and the two translucent panels ask for none.
    if (shadow)
        paint.Fill(
            [&](glm::vec2 p) {
                return SdRoundedRect(p, o + glm::vec2(20, 10), o + glm::vec2(172, 168), 40);
            },
            bounds, Color(0, 0, 0, 0.25f), 16);
    paint.Fill(
        [&](glm::vec2 p) {
            return SdRoundedRect(p, o + glm::vec2(16, 20), o + glm::vec2(176, 176), 40);
        },
        bounds, body);
}

// Where each picture sits on the page, and how it is painted there.
struct AtlasCell {
    std::string name;
    // Page pixels, with `at` as the lower-left corner.
    glm::ivec2 at, size;
    glm::vec4 border;
    // Runs later than the layout, or not at all if the page is not painted, so it must hold its
    // own copies of what it needs.
    std::function<void(Painter&)> paint;
};

// The order of the Place calls decides where the pictures land. Adding, removing or reordering a
// cell moves the ones after it, so a stored page has to be made anew. Names must be unique, as a
// repeated one would replace the earlier sprite.
std::vector<AtlasCell> LayOutCells() {
    std::vector<AtlasCell> cells;
    Shelf shelf;
    auto icon = [&](const std::string& name, const std::function<void(const Cell&)>& draw) {
        const glm::ivec2 at = shelf.Place(128, 128);
        // The position and the drawing function are captured by value, because both locals are
        // gone by the time the callback runs.
        cells.push_back({name, at, {128, 128}, {}, [at, draw](Painter& paint) {
                             draw(Cell{paint, glm::vec2(at), 128.f});
                         }});
    };
    icon("coin", Coin);
    icon("video", Video);
    icon("star", Star);
    icon("lock", [](const Cell& c) { Lock(c, false); });
    icon("unlock", [](const Cell& c) { Lock(c, true); });
    icon("pause", Pause);
    icon("play", Play);
    icon("home", Home);
    icon("settings", Settings);
    icon("music", Music);
    icon("sound", Sound);
    icon("close", Close);
    icon("arrow_left", [](const Cell& c) { Arrow(c, false); });
    icon("arrow_right", [](const Cell& c) { Arrow(c, true); });
    icon("check", Check);
    icon("hand", Hand);
    icon("bolt", Bolt);
    icon("replay", Replay);
    icon("phone", Phone);
    icon("countdown_ring", CountdownRing);
    icon("sparkle", Sparkle);
    const std::pair<const char*, Color> faces[] = {
        {"button_green", palette::kGreen},   {"button_orange", palette::kOrange},
        {"button_blue", palette::kBlue},     {"button_pink", palette::kPink},
        {"button_yellow", palette::kYellow}, {"button_red", palette::kRed},
        {"button_white", Color::White()},    {"button_grey", palette::kGrey},
    };
    // A full-width cell of no height forces the wrap and fills the row, so the next Place wraps
    // again by 0. The 21 icons take three rows, and the faces start at y = 384 without a gap.
    shelf.Place(kPage, 0);  // a new row
    for (const auto& [name, colour] : faces) {
        const glm::ivec2 at = shelf.Place(192, 192);
        // The 64 border is the 16-pixel margin plus the corner radius of 48, so the corners stay
        // out of the stretched middle.
        cells.push_back({name, at, {192, 192}, {64, 64, 64, 64}, [at, colour](Painter& paint) {
                             ButtonFace(paint, glm::vec2(at), colour);
                         }});
    }
    const std::tuple<const char*, Color, bool> panels[] = {
        {"panel_white", Color::White(), true},
        {"panel_light", Color(1, 1, 1, 0.88f), false},
        {"panel_dark", Color(0.06f, 0.09f, 0.16f, 0.62f), false},
        {"panel_blue", palette::kPanelBlue, true},
    };
    for (const auto& [name, colour, shadow] : panels) {
        const glm::ivec2 at = shelf.Place(192, 192);
        cells.push_back(
            {name, at, {192, 192}, {60, 60, 60, 60}, [at, colour, shadow](Painter& paint) {
                 Panel(paint, glm::vec2(at), colour, shadow);
             }});
    }
    const glm::ivec2 circle = shelf.Place(128, 128);
    cells.push_back(
        {"circle", circle, {128, 128}, {}, [circle](Painter& paint) {
             paint.Fill(
                 [&](glm::vec2 p) { return SdCircle(p, glm::vec2(circle) + glm::vec2(64), 60); },
                 {static_cast<float>(circle.x), static_cast<float>(circle.y), 128, 128},
                 Color::White());
         }});
    const glm::ivec2 pill = shelf.Place(192, 96);
    cells.push_back({"pill", pill, {192, 96}, {48, 48, 48, 48}, [pill](Painter& paint) {
                         paint.Fill(
                             [&](glm::vec2 p) {
                                 // The end circles are centred 48 from the sides, on the slice
                                 // border, so widening stretches only the straight part. The
                                 // radius of 44 leaves a clear margin of 4 pixels.
                                 return SdCapsule(p, glm::vec2(pill) + glm::vec2(48, 48),
                                                  glm::vec2(pill) + glm::vec2(144, 48), 44);
                             },
                             {static_cast<float>(pill.x), static_cast<float>(pill.y), 192, 96},
                             Color::White());
                     }});
    return cells;
}

}  // namespace

const UiAtlas& GetUiAtlas() {
    // A function static: the first call builds it and the language makes concurrent first calls
    // wait. The sprites and the page stay alive until the program ends.
    static const UiAtlas atlas = [] {
        const std::vector<AtlasCell> cells = LayOutCells();
        UiAtlas a;
        a.page = Baked("ui_atlas", [&] {
            auto page = std::make_shared<engine::Texture>(kPage, kPage, "ui_atlas");
            // No mipmaps: their lower levels would blend neighbouring cells into a squeezed slice.
            page->filter = engine::FilterMode::Bilinear;
            // Transparent, but white: bilinear filtering at a shape's edge also reads the empty
            // texels, and black ones could darken the rim.
            page->Fill({255, 255, 255, 0});
            Painter paint(*page);
            for (const AtlasCell& cell : cells) cell.paint(paint);
            return engine::TexturePtr(page);
        });
        // The sprites are made whether or not the painter ran, since their rectangles depend on
        // the layout alone.
        for (const AtlasCell& cell : cells) {
            engine::PixelRect r{static_cast<float>(cell.at.x), static_cast<float>(cell.at.y),
                                static_cast<float>(cell.size.x), static_cast<float>(cell.size.y)};
            a.sprites[cell.name] =
                std::make_shared<engine::Sprite>(a.page, r, cell.border, cell.name);
        }
        // The power-up's HUD icon as the power-up content names it.
        a.sprites["power_up"] = a.sprites.at("bolt");
        // The alias shares the bolt's sprite object instead of copying it. Renaming "bolt" without
        // changing the lookup would make at() throw on first use.
        return a;
    }();
    return atlas;
}

}  // namespace art
