#include "tools/songsynth/compose/structure.hpp"

#include <algorithm>

namespace songsynth {

namespace {

struct Plan {
    int intro = 4;
    int verse1 = 8, pre1 = 0, chorus1 = 8;
    int verse2 = 8, pre2 = 0, chorus2 = 8;
    int solo = 0;
    int bridge = 8, build = 0;
    int final1 = 8, final2 = 0;
    int outro = 0;

    int Sum() const {
        return intro + verse1 + pre1 + chorus1 + verse2 + pre2 + chorus2 + solo + bridge + build +
               final1 + final2;
    }
};

}  // namespace

std::vector<Section> PlanSections(int bars, const Style& style) {
    const int phrase = std::max(4, style.phraseBars);
    const int half = phrase / 2;
    Plan plan;
    plan.intro = std::clamp(style.introBars, 1, 8);
    plan.verse1 = plan.chorus1 = plan.verse2 = plan.chorus2 = plan.bridge = plan.final1 = phrase;
    const int minOutro = bars >= 24 ? 2 : 1;

    // Too long for the song: shorten the parts a listener misses least, in that order.
    auto over = [&] { return plan.Sum() + minOutro > bars; };
    if (over()) plan.bridge = style.halfSections ? half : 0;
    if (over() && style.halfSections) plan.verse2 = half;
    if (over()) plan.intro = std::min(plan.intro, 2);
    if (over()) plan.verse2 = 0;
    if (over() && style.halfSections) plan.bridge = std::min(plan.bridge, 4);
    if (over()) plan.bridge = 0;
    if (over()) plan.final1 = half;
    if (over()) plan.chorus2 = 0;
    if (over()) plan.verse1 = half;
    // Very short songs: trim what is left, keeping at least a bar of each part.
    for (int* part : {&plan.intro, &plan.chorus1, &plan.final1, &plan.verse1}) {
        while (over() && *part > (part == &plan.intro ? 0 : 1)) --*part;
    }

    // Room to spare: add sections a song of this kind would have, while the outro would run
    // longer than a listener waits for the end.
    const int longestOutro = std::max(6, half);
    struct Growth {
        int* slot;
        int size;
    };
    const Growth growth[] = {
        {&plan.build, 4},
        {&plan.pre2, 4},
        {&plan.final2, phrase},
        {&plan.solo, phrase},
        {&plan.intro, plan.intro < 8 ? 8 - plan.intro : 0},
        {&plan.pre1, 4},
    };
    for (const Growth& g : growth) {
        int spare = bars - plan.Sum();
        if (spare <= longestOutro) break;
        if (g.size > 0 && g.size <= spare - minOutro) *g.slot += g.size;
    }
    plan.outro = bars - plan.Sum();

    std::vector<Section> sections;
    int bar = 0;
    auto add = [&](SectionKind kind, int length, int index) {
        if (length <= 0) return;
        sections.push_back({kind, bar, length, index});
        bar += length;
    };
    add(SectionKind::Intro, plan.intro, 0);
    add(SectionKind::Verse, plan.verse1, 0);
    add(SectionKind::PreChorus, plan.pre1, 0);
    add(SectionKind::Chorus, plan.chorus1, 0);
    add(SectionKind::Verse, plan.verse2, 1);
    add(SectionKind::PreChorus, plan.pre2, 1);
    add(SectionKind::Chorus, plan.chorus2, 1);
    add(SectionKind::Chorus, plan.solo, 2);
    add(SectionKind::Bridge, plan.bridge, 0);
    add(SectionKind::Build, plan.build, 0);
    add(SectionKind::FinalChorus, plan.final1, 0);
    add(SectionKind::FinalChorus, plan.final2, 1);
    add(SectionKind::Outro, plan.outro, 0);
    return sections;
}

}  // namespace songsynth
