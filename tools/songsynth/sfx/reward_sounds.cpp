#include <cmath>

#include "tools/songsynth/instruments/patches.hpp"
#include "tools/songsynth/sfx/effects.hpp"

namespace songsynth::sfx {

namespace {
// A single coin: a short, bright, slightly inharmonic ping.
Patch CoinPatch() {
    Patch p = patches::Glockenspiel();
    p.amp = {0.001f, 0.35f, 0.0f, 0.2f};
    p.fm.modRatio = 5.19f;
    p.fm.index = 1.1f;
    return p;
}

void Sparkle(SfxCanvas& c, double start, double length, int count, float level) {
    Patch glock = patches::Glockenspiel();
    static constexpr float kNotes[] = {96.0f, 100.0f, 103.0f, 108.0f, 105.0f};
    for (int i = 0; i < count; ++i) {
        double t = start + length * i / count + c.Rng().Range(0.0f, 0.02f);
        float fade = 1.0f - static_cast<float>(i) / count;
        c.Note(glock, kNotes[c.Rng().Range(0, 5)], t, 0.05, 0.5f * fade, c.Rng().Range(-0.7f, 0.7f),
               level);
    }
}
}  // namespace

StereoBuffer PurchaseItem(uint64_t seed) {
    // "Cha-ching": two bell strikes a fifth apart and a sprinkle of coins.
    SfxCanvas c(0.75, seed);
    c.Note(CoinPatch(), 88.0f, 0.0, 0.1, 0.8f, -0.2f);
    c.Note(patches::Bell(), 95.0f, 0.07, 0.3, 0.8f, 0.2f);
    Sparkle(c, 0.12, 0.3, 5, 0.5f);
    return c.Finish(-4.0f, 0.2f);
}

StereoBuffer PurchaseShop(uint64_t seed) {
    // A cash register: the drawer's clunk, the bell and coins dropping into it.
    SfxCanvas c(1.0, seed);
    c.NoiseSweep(0.0, 0.05, 2500.0f, 800.0f, 0.9f, 0.1f, 0.0f, 0.0f, 0.3f);
    c.Glide(Wave::Sine, 0.0, 0.12, 180.0f, 90.0f, 0.6f, 0.05f);
    Patch bell = patches::Bell();
    c.Note(bell, 96.0f, 0.06, 0.4, 0.85f, -0.1f);
    c.Note(bell, 100.0f, 0.06, 0.4, 0.6f, 0.1f);
    Patch coin = CoinPatch();
    for (int i = 0; i < 7; ++i) {
        c.Note(coin, 90.0f + c.Rng().Range(0, 9), 0.2 + i * 0.055, 0.05, 0.5f,
               c.Rng().Range(-0.5f, 0.5f));
    }
    return c.Finish(-4.0f, 0.2f);
}

StereoBuffer CoinsUp(uint64_t seed) {
    SfxCanvas c(0.5, seed);
    static constexpr float kUp[] = {88.0f, 91.0f, 95.0f, 100.0f};
    for (int i = 0; i < 4; ++i) c.Note(CoinPatch(), kUp[i], i * 0.05, 0.05, 0.7f, -0.3f + 0.2f * i);
    return c.Finish(-6.0f, 0.15f);
}

StereoBuffer CoinsDown(uint64_t seed) {
    SfxCanvas c(0.5, seed);
    static constexpr float kDown[] = {100.0f, 95.0f, 91.0f, 88.0f};
    for (int i = 0; i < 4; ++i)
        c.Note(CoinPatch(), kDown[i], i * 0.05, 0.05, 0.7f, 0.3f - 0.2f * i);
    return c.Finish(-6.0f, 0.15f);
}

StereoBuffer CoinsReward(uint64_t seed) {
    // A little jingle: a major arpeggio up to a held high note with sparkles around it.
    SfxCanvas c(1.4, seed);
    static constexpr float kArp[] = {84.0f, 88.0f, 91.0f, 96.0f};
    Patch bell = patches::Bell();
    for (int i = 0; i < 4; ++i) {
        c.Note(bell, kArp[i], i * 0.075, i == 3 ? 0.5 : 0.08, 0.75f, -0.3f + 0.2f * i);
        c.Note(CoinPatch(), kArp[i] + 12.0f, i * 0.075, 0.05, 0.4f);
    }
    Sparkle(c, 0.3, 0.8, 9, 0.6f);
    return c.Finish(-4.0f, 0.25f);
}

StereoBuffer BarGoUp(uint64_t seed) {
    // The bar filling: a bubbly rising glide with a soft whoosh behind it.
    SfxCanvas c(0.85, seed);
    const int steps = 14;
    for (int i = 0; i < steps; ++i) {
        float hz = 500.0f * std::pow(2.0f, 1.3f * i / steps);
        c.Glide(Wave::Triangle, i * 0.05, 0.07, hz, hz * 1.12f, 0.5f, 0.04f,
                -0.4f + 0.8f * i / steps);
    }
    c.NoiseSweep(0.0, 0.8, 500.0f, 6000.0f, 0.35f, 0.8f);
    return c.Finish(-6.0f, 0.15f);
}

StereoBuffer BarMax(uint64_t seed) {
    // Full: a bright major chord struck all at once, ringing out.
    SfxCanvas c(1.2, seed);
    Patch bell = patches::Bell();
    for (float midi : {84.0f, 88.0f, 91.0f})
        c.Note(bell, midi, 0.0, 0.5, 0.7f, (midi - 88.0f) / 8.0f);
    c.Note(patches::Glockenspiel(), 96.0f, 0.0, 0.2, 0.7f);
    c.NoiseSweep(0.0, 0.6, 3000.0f, 9000.0f, 0.2f, 0.1f);
    return c.Finish(-4.0f, 0.3f);
}

StereoBuffer BarBlock(uint64_t seed) {
    // Blocked: a muffled wooden thud, short and low.
    SfxCanvas c(0.3, seed);
    c.Glide(Wave::Sine, 0.0, 0.22, 190.0f, 95.0f, 1.0f, 0.06f);
    c.NoiseSweep(0.0, 0.04, 1800.0f, 600.0f, 0.5f, 0.1f, 0.0f, 0.0f, 0.2f);
    return c.Finish(-6.0f, 0.05f);
}

StereoBuffer BarUnlock(uint64_t seed) {
    // A latch clicks open and two notes rise.
    SfxCanvas c(0.8, seed);
    c.NoiseSweep(0.0, 0.02, 4000.0f, 2500.0f, 0.7f, 0.1f);
    c.NoiseSweep(0.06, 0.02, 3000.0f, 2000.0f, 0.6f, 0.1f);
    Patch mallet = patches::Marimba();
    c.Note(mallet, 79.0f, 0.12, 0.1, 0.8f, -0.2f);
    c.Note(patches::Bell(), 86.0f, 0.22, 0.35, 0.75f, 0.2f);
    return c.Finish(-5.0f, 0.2f);
}

StereoBuffer LevelUp(uint64_t seed) {
    // A short brass fanfare: a rising triplet into a held major chord with a cymbal.
    SfxCanvas c(2.0, seed);
    Patch brass = patches::Brass();
    brass.vibratoCents = 12.0f;
    static constexpr float kRise[] = {67.0f, 72.0f, 76.0f};
    for (int i = 0; i < 3; ++i) c.Note(brass, kRise[i], i * 0.12, 0.1, 0.8f, -0.2f + 0.2f * i);
    for (float midi : {72.0f, 76.0f, 79.0f, 84.0f})
        c.Note(brass, midi, 0.36, 0.9, 0.85f, (midi - 78.0f) / 14.0f);
    c.Note(patches::Bell(), 96.0f, 0.36, 0.4, 0.5f);
    c.NoiseSweep(0.36, 1.4, 9000.0f, 6000.0f, 0.25f, 0.02f, -0.3f, 0.3f, 0.1f);
    return c.Finish(-3.0f, 0.3f);
}

StereoBuffer Stars(uint64_t seed) {
    // A star lands: a high ping that shimmers upward.
    SfxCanvas c(0.75, seed);
    Patch glock = patches::Glockenspiel();
    c.Note(glock, 91.0f, 0.0, 0.1, 0.85f, -0.1f);
    c.Note(glock, 98.0f, 0.05, 0.2, 0.7f, 0.1f);
    c.NoiseSweep(0.0, 0.5, 4000.0f, 12000.0f, 0.25f, 0.2f, -0.4f, 0.4f);
    Sparkle(c, 0.1, 0.4, 4, 0.5f);
    return c.Finish(-5.0f, 0.3f);
}

StereoBuffer RewardCoins(uint64_t seed) {
    // Coins counted onto the balance: a rising stream of pings for the 1.5-second count,
    // then a last, brighter one.
    SfxCanvas c(1.85, seed);
    Patch coin = CoinPatch();
    static constexpr float kPool[] = {84.0f, 88.0f, 91.0f, 96.0f};
    const int count = 26;
    for (int i = 0; i < count; ++i) {
        float rise = 4.0f * i / count;
        c.Note(coin, kPool[i % 4] + rise, i * 0.057, 0.04, 0.55f + 0.2f * i / count,
               c.Rng().Range(-0.5f, 0.5f));
    }
    c.Note(patches::Bell(), 100.0f, count * 0.057, 0.3, 0.8f);
    return c.Finish(-5.0f, 0.2f);
}

StereoBuffer ShopCoins(uint64_t seed) {
    // A handful of coins dropping into a purse: clinks that come faster as they settle.
    SfxCanvas c(0.8, seed);
    Patch clink = CoinPatch();
    clink.fm.modRatio = 6.73f;
    double t = 0.0, gap = 0.09;
    for (int i = 0; i < 11; ++i) {
        c.Note(clink, 93.0f + c.Rng().Range(0, 10), t, 0.03, 0.75f * (1.0f - i / 14.0f),
               c.Rng().Range(-0.5f, 0.5f));
        t += gap;
        gap *= 0.82;
    }
    c.NoiseSweep(0.0, 0.12, 900.0f, 300.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.2f);
    return c.Finish(-5.0f, 0.12f);
}

}  // namespace songsynth::sfx
