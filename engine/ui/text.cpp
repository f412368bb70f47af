/*
 * Lays out rich text once, keeps the result, and uses it for drawing, link hits and link ids.
 * LayoutFor compares the text, the font and the settings with those of the last run and calls
 * LayoutText only on a difference. PopulateMesh turns the quads into mesh elements in two passes,
 * first glyphs from the font atlas, then inline sprites by texture.
 */
#include "engine/ui/text.hpp"

namespace engine {

namespace {
InlineSpriteSetPtr& DefaultSet() {
    static InlineSpriteSetPtr set;
    return set;
}

// A setting that affects the layout must be compared here, or changing it would leave the old
// layout in use.
bool SameSettings(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.rect == b.rect && a.fontSize == b.fontSize && a.alignment == b.alignment &&
           a.wrap == b.wrap && a.bold == b.bold && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.minFontSize == b.minFontSize && a.sprites == b.sprites;
}

// Where the distance field's edge is cut: the atlas stores the outline at 128 of 255.
constexpr float kRegularEdge = 128.f / 255.f;
// Below the regular edge of about 0.502, so the cut falls farther out and the strokes get thicker.
constexpr float kBoldEdge = 0.44f;
}  // namespace

void Text::SetDefaultSpriteSet(InlineSpriteSetPtr set) {
    DefaultSet() = std::move(set);
}

const InlineSpriteSetPtr& Text::DefaultSpriteSet() {
    return DefaultSet();
}

// Returns the member layout_, which a later call with another rectangle or changed settings
// overwrites; don't hold the reference across such calls.
const TextLayoutResult& Text::LayoutFor(const UiRect& rect) {
    TextLayoutSettings s;
    s.rect = rect;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.bold = bold;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.minFontSize = minFontSize;
    s.sprites = spriteSet ? spriteSet.get() : DefaultSet().get();
    Font& f = ResolvedFont();
    if (laidValid_ && laidFont_ == &f && laidText_ == text && SameSettings(laidSettings_, s))
        return layout_;
    LayoutText(f, text, s, layout_);
    laidText_ = text;
    laidSettings_ = s;
    laidFont_ = &f;
    laidValid_ = true;
    return layout_;
}

const TextLayoutResult& Text::Layout() {
    RectTransform* rt = HasGameObject() ? rectTransform() : nullptr;
    // Without a rectangle, a million units each way stands for no limit.
    UiRect rect = rt ? rt->rect() : UiRect{0, 0, 1e6f, 1e6f};
    return LayoutFor(rect);
}

// Measures into a local result, so the stored layout for drawing stays valid. A maxWidth of zero
// or less means the object's own width, and without wrapping the width has no limit.
glm::vec2 Text::PreferredSize(float maxWidth) {
    RectTransform* rt = HasGameObject() ? rectTransform() : nullptr;
    float width = maxWidth > 0 ? maxWidth : (rt ? rt->rect().width : 1e6f);
    TextLayoutSettings s;
    s.rect = {0, 0, wrap ? width : 1e6f, 1e6f};
    s.fontSize = fontSize;
    s.alignment = TextAnchor::UpperLeft;
    s.wrap = wrap;
    s.bold = bold;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.sprites = spriteSet ? spriteSet.get() : DefaultSet().get();
    TextLayoutResult r;
    LayoutText(ResolvedFont(), text, s, r);
    return r.size;
}

int Text::FindIntersectingLink(glm::vec2 screenPosition) {
    RectTransform* rt = HasGameObject() ? rectTransform() : nullptr;
    if (!rt) return -1;
    // Relative to the pivot, the same space as the rectangle given to LayoutFor, so the link areas
    // compare directly.
    glm::vec2 local = rt->ScreenToLocal(screenPosition);
    const TextLayoutResult& l = LayoutFor(rt->rect());
    for (const TextLinkArea& a : l.linkAreas)
        if (a.rect.Contains(local)) return a.link;
    return -1;
}

const std::string& Text::LinkId(int index) {
    // Static, so the returned reference stays valid for a bad index, such as the -1 of
    // FindIntersectingLink.
    static const std::string none;
    const TextLayoutResult& l = Layout();
    if (index < 0 || index >= static_cast<int>(l.linkIds.size())) return none;
    return l.linkIds[index];
}

void Text::PopulateMesh(UiMesh& mesh, const UiDrawContext& ctx) {
    Color base = FinalColor();
    if (base.a <= 0.f || text.empty()) return;
    const TextLayoutResult& l = LayoutFor(ctx.layout.rect);
    if (l.quads.empty()) return;
    Font& f = ResolvedFont();
    // Must be the same choice as in LayoutFor, because the quads' sprite numbers index into that
    // set.
    const InlineSpriteSet* set = spriteSet ? spriteSet.get() : DefaultSet().get();

    bool anyGlyph = false;
    // A negative sprite number marks a glyph.
    for (const TextQuad& q : l.quads) anyGlyph = anyGlyph || q.sprite < 0;
    if (anyGlyph && f.HasOutlines()) {
        mesh.BeginElement(f.atlas(), ctx.clipped, ctx.clip);
        mesh.SetTransform(ctx.toScreen);
        for (const TextQuad& q : l.quads) {
            if (q.sprite >= 0) continue;
            const Font::AtlasGlyph& g = f.AtlasEntry(q.codepoint);
            if (g.empty) continue;
            // A colour from the markup replaces the base colour, but its alpha is multiplied by
            // the base's, so fading the text fades coloured parts too: 0.5 and 0.5 give 0.25.
            glm::vec4 c = q.hasColor
                              ? glm::vec4(q.color.r, q.color.g, q.color.b, q.color.a * base.a)
                              : base.ToVec4();
            glm::vec4 params{0, static_cast<float>(UiShade::SdfGlyph),
                             q.bold ? kBoldEdge : kRegularEdge, 0};
            // The glyph's box is scaled by the quad's size, so one atlas entry serves different
            // font sizes.
            mesh.AddQuad(q.origin + g.min * q.size, q.origin + g.max * q.size, {g.uv.x, g.uv.y},
                         {g.uv.z, g.uv.w}, c, params);
        }
    }
    if (!set) return;
    // Inline pictures keep their own colours; only the text's fade reaches them.
    const glm::vec4 spriteColor{1, 1, 1, base.a};
    const Texture* open = nullptr;
    for (const TextQuad& q : l.quads) {
        if (q.sprite < 0) continue;
        const SpritePtr& sp = set->sprites[q.sprite];
        TexturePtr tex = sp->texture ? sp->texture : Texture::White();
        // A new element starts only when the texture changes: sprites with textures A, A, B, A
        // make three. Quads keep their order, so sprites are not grouped across a change.
        if (tex.get() != open) {
            mesh.BeginElement(tex, ctx.clipped, ctx.clip);
            mesh.SetTransform(ctx.toScreen);
            open = tex.get();
        }
        glm::vec4 uv = sp->uv();
        mesh.AddQuad(q.min, q.max, {uv.x, uv.y}, {uv.z, uv.w}, spriteColor);
    }
}

}  // namespace engine
