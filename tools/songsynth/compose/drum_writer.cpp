/*
 * Writes the drum hits, transition effects and filter sweeps, all timed in beats from the section
 * list. WriteDrums goes through the bars, chooses pattern lines by section kind and passes them to
 * DrumBar, which turns their characters into hits with slight random variation; single accents go
 * straight to Hit. WriteTransitions and WriteSweeps use no randomness and work from the same
 * section boundaries, so their events line up with the changes in the drums.
 */
#include "tools/songsynth/compose/drum_writer.hpp"

#include <algorithm>

#include "tools/songsynth/compose/rhythm.hpp"

namespace songsynth {

namespace {

// The sounds that a fill replaces; the first half of a dance bridge leaves them out too.
bool IsBackbeat(DrumSound s) {
    return s == DrumSound::Snare || s == DrumSound::Clap || s == DrumSound::TomLow ||
           s == DrumSound::TomMid || s == DrumSound::TomHigh;
}

// Selects the groove lines that make up the intro when the style gives no introGroove.
bool IsTimekeeper(DrumSound s) {
    return s == DrumSound::Kick || s == DrumSound::ClosedHat || s == DrumSound::Shaker ||
           s == DrumSound::Rim || s == DrumSound::Ride;
}

// Outro does not count here, unlike in the accompaniment, so it gets no opening crash and no
// chorusExtra lines.
bool IsChorus(SectionKind k) {
    return k == SectionKind::Chorus || k == SectionKind::FinalChorus;
}

// Appends to a list it does not own. It holds only references, so the song, random source and list
// must outlive it.
class DrumBar {
public:
    DrumBar(const SongContext& song, engine::RandomSource& rng, std::vector<DrumHit>& out)
        : song_(song), rng_(rng), out_(out) {}

    void Line(const DrumLine& line, double barStart, float scale) {
        if (line.steps.empty()) return;
        // Each line is stretched over one bar whatever its length, so a line of 16 and one of 8
        // can play together, at 0.25 and 0.5 beat per step in a bar of 4.
        const double stepBeats =
            static_cast<double>(song_.beatsPerBar) / static_cast<double>(line.steps.size());
        // Milliseconds turned into beats: 10 ms at 120 bpm is 0.02.
        const double jitterBeats = song_.style.humanizeMs * 0.001 * song_.bpm / 60.0;
        for (size_t i = 0; i < line.steps.size(); ++i) {
            float v = DrumStepVelocity(line.steps[i]);
            // Rests use no random draws, so adding a hit to a pattern changes the variation of the
            // hits after it.
            if (v <= 0.0f) continue;
            double beat = barStart + static_cast<double>(i) * stepBeats;
            // The kick stays exactly on the grid: it is what the player's coins follow.
            if (line.sound != DrumSound::Kick && beat > 0.0)
                beat += rng_.Range(-1.0f, 1.0f) * jitterBeats;
            Hit(beat, line.sound, v * scale * rng_.Range(0.94f, 1.04f));
        }
    }

    // Adds the hit exactly as given. Crashes, the dance build and the closing hits call it
    // directly and so stay on the grid.
    void Hit(double beat, DrumSound sound, float velocity) {
        out_.push_back({beat, sound, velocity});
    }

private:
    const SongContext& song_;
    engine::RandomSource& rng_;
    std::vector<DrumHit>& out_;
};

}  // namespace

std::vector<DrumHit> WriteDrums(const SongContext& song, engine::RandomSource& rng) {
    std::vector<DrumHit> out;
    const Style& st = song.style;
    DrumBar writer(song, rng, out);
    const int bpb = song.beatsPerBar;
    // Counted from the start of the song, as bar is below; there must be at least one section.
    const int lastBar = song.sections.back().startBar + song.sections.back().bars - 1;

    std::vector<DrumLine> intro = st.introGroove;
    if (intro.empty()) {
        for (const DrumLine& l : st.groove) {
            if (IsTimekeeper(l.sound)) intro.push_back(l);
        }
    }
    std::vector<DrumLine> fillBase;  // the groove without what the fill replaces
    for (const DrumLine& l : st.groove) {
        if (!IsBackbeat(l.sound)) fillBase.push_back(l);
    }

    for (size_t s = 0; s < song.sections.size(); ++s) {
        const Section& section = song.sections[s];
        const bool hasNext = s + 1 < song.sections.size();
        const SectionKind next = hasNext ? song.sections[s + 1].kind : SectionKind::Outro;
        for (int b = 0; b < section.bars; ++b) {
            const int bar = section.startBar + b;
            const double barStart = static_cast<double>(bar) * bpb;
            if (bar == lastBar) {
                writer.Hit(barStart, DrumSound::Kick, 1.0f);
                writer.Hit(barStart, DrumSound::Crash, 0.9f);
                continue;
            }
            const bool lastOfSection = b == section.bars - 1;
            // A fill closes a section of at least 4 bars that leads into anything but the outro.
            // Build is left out because it writes its own run-up.
            const bool fill = lastOfSection && section.bars >= 4 && hasNext &&
                              next != SectionKind::Outro && section.kind != SectionKind::Build;
            const bool firstHalf = b < section.bars / 2;
            if (b == 0 && (IsChorus(section.kind) ||
                           (section.kind == SectionKind::Verse && section.index == 0) ||
                           (section.kind == SectionKind::Bridge && !st.dance))) {
                writer.Hit(barStart, DrumSound::Crash, IsChorus(section.kind) ? 0.95f : 0.7f);
            }

            auto play = [&](const std::vector<DrumLine>& lines, float scale) {
                for (const DrumLine& l : lines) writer.Line(l, barStart, scale);
            };
            auto playGroove = [&](float scale, bool extra) {
                // In a fill bar the groove gives up its snares, claps and toms, so they do not
                // double the fill; chorusExtra still plays in full.
                play(fill ? fillBase : st.groove, scale);
                if (extra) play(st.chorusExtra, scale);
                if (fill) play(st.fill, scale);
            };

            switch (section.kind) {
                case SectionKind::Intro:
                    if (fill) {
                        playGroove(0.8f, false);
                    } else {
                        play(intro, 0.8f);
                    }
                    break;
                case SectionKind::Verse:
                case SectionKind::PreChorus:
                    playGroove(1.0f, false);
                    break;
                case SectionKind::Chorus:
                case SectionKind::FinalChorus:
                    playGroove(1.0f, true);
                    break;
                case SectionKind::Bridge:
                    if (st.dance && firstHalf) {
                        // The drop: the beat falls away and only the shimmer of the hats stays.
                        for (const DrumLine& l : st.groove) {
                            if (l.sound != DrumSound::Kick && !IsBackbeat(l.sound))
                                writer.Line(l, barStart, 0.6f);
                        }
                    } else {
                        playGroove(0.8f, false);
                    }
                    break;
                case SectionKind::Build:
                    if (st.dance) {
                        // Kick on every beat and a snare roll that doubles its speed towards
                        // the drop.
                        for (int beat = 0; beat < bpb; ++beat)
                            writer.Hit(barStart + beat, DrumSound::Kick, 0.9f);
                        // The last two bars use steps of 0.5 and 0.25 beat, earlier ones a whole
                        // beat: a build of 4 bars with 4 beats each gets 4, 4, 8 and 16 snares.
                        int barsLeft = section.bars - b;
                        double step = barsLeft <= 1 ? 0.25 : (barsLeft <= 2 ? 0.5 : 1.0);
                        for (double t = 0.0; t < bpb - 1e-9; t += step) {
                            // The share of the build already played, from 0 to just under 1, so
                            // the snare climbs from 0.35 to almost 0.95.
                            float rise = static_cast<float>((b * bpb + t) / (section.bars * bpb));
                            writer.Hit(barStart + t, DrumSound::Snare, 0.35f + 0.6f * rise);
                        }
                    } else {
                        playGroove(0.9f, false);
                        if (lastOfSection) play(st.fill, 1.0f);
                    }
                    break;
                case SectionKind::Outro:
                    // The final bar was handled above, so this means the two bars before it: with
                    // lastBar 31, bars 29 and 30 thin out to the intro pattern.
                    if (bar >= lastBar - 2) {
                        play(intro, 0.7f);
                    } else {
                        playGroove(0.9f, false);
                    }
                    break;
            }
        }
    }
    // Lines are written one after another and shifted at random, so the hits are not in time order
    // before this. Hits on the same beat end up in no fixed order.
    std::sort(out.begin(), out.end(),
              [](const DrumHit& a, const DrumHit& b) { return a.beat < b.beat; });
    return out;
}

std::vector<FxEvent> WriteTransitions(const SongContext& song) {
    std::vector<FxEvent> out;
    const int bpb = song.beatsPerBar;
    for (const Section& section : song.sections) {
        const double start = static_cast<double>(section.startBar) * bpb;
        const double length = static_cast<double>(section.bars) * bpb;
        if (song.style.dance) {
            // The riser spans the whole section, so it ends where the section does.
            if (section.kind == SectionKind::Build)
                out.push_back({start, length, FxKind::Riser, 1.0f});
            if (section.kind == SectionKind::PreChorus)
                out.push_back({start, length, FxKind::Riser, 0.6f});
            // Only the first section of this kind gets the impact. Its length is 4 beats whatever
            // the meter, while the downlifter below scales with the bar.
            if (section.kind == SectionKind::FinalChorus && section.index == 0) {
                out.push_back({start, 4.0, FxKind::Impact, 1.0f});
            }
            if (section.kind == SectionKind::Chorus && section.index == 0) {
                out.push_back({start, 4.0, FxKind::Impact, 0.6f});
            }
            if (section.kind == SectionKind::Bridge) {
                out.push_back({start, 2.0 * bpb, FxKind::Downlifter, 0.7f});
            }
        } else if (section.kind == SectionKind::FinalChorus && section.index == 0) {
            // Two bars of run-up, shortened so that it cannot begin before beat 0. With 4 beats
            // per bar, a chorus at beat 96 gets a riser from 88, and one at beat 4 gets only 4
            // beats.
            double riser = std::min(start, 2.0 * bpb);
            out.push_back({start - riser, riser, FxKind::Riser, 0.35f});
        }
    }
    return out;
}

std::vector<FilterSweep> WriteSweeps(const SongContext& song) {
    std::vector<FilterSweep> out;
    if (!song.style.dance) return out;
    const int bpb = song.beatsPerBar;
    for (const Section& section : song.sections) {
        const double start = static_cast<double>(section.startBar) * bpb;
        const double end = start + static_cast<double>(section.bars) * bpb;
        // The same integer split as firstHalf in WriteDrums, so in a 5-bar bridge the second sweep
        // starts after 2 bars, on the bar where the full groove returns.
        const double mid = start + static_cast<double>(section.bars / 2) * bpb;
        switch (section.kind) {
            case SectionKind::Intro:
                out.push_back({start, end, 400.0f, 18000.0f, false});
                break;
            case SectionKind::Bridge:
                // Holds one value for the first half; the next sweep starts from that same 900, so
                // the two join without a jump.
                out.push_back({start, mid, 900.0f, 900.0f, false});
                out.push_back({mid, end, 900.0f, 18000.0f, false});
                break;
            case SectionKind::Build:
                out.push_back({start, end, 30.0f, 900.0f, true});
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace songsynth
