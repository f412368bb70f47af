/*
 * Builds a whole score from one catalogue entry. Compose resolves the style and key, plans the
 * sections, picks progressions and builds the harmony, then gives the same context to the melody,
 * accompaniment and drum writers. They share one random source seeded from the song's id, so the
 * order of the calls is part of the result: an added or moved draw changes what comes after it.
 */
#include "tools/songsynth/compose/composer.hpp"

#include <fmt/format.h>

#include "tools/songsynth/compose/accompaniment.hpp"
#include "tools/songsynth/compose/drum_writer.hpp"
#include "tools/songsynth/compose/harmony.hpp"
#include "tools/songsynth/compose/melody.hpp"
#include "tools/songsynth/compose/structure.hpp"
#include "tools/songsynth/core/audio.hpp"
#include "tools/songsynth/styles/style.hpp"

namespace songsynth {

namespace {
// An empty list yields the tonic without a draw; that string is static because a reference to it
// is returned.
const std::string& Pick(const std::vector<std::string>& options, engine::RandomSource& rng) {
    static const std::string kTonic = "1";
    if (options.empty()) return kTonic;
    return options[static_cast<size_t>(rng.Range(0, static_cast<int>(options.size())))];
}
}  // namespace

bool Compose(const SongSpec& song, Score& score, std::string& error) {
    const Style* style = FindStyle(song.style);
    if (!style) {
        error = fmt::format("{}: unknown style \"{}\"", song.id, song.style);
        return false;
    }
    std::optional<Key> key = ParseKey(song.key);
    if (!key) {
        error = fmt::format("{}: bad key \"{}\"", song.id, song.key);
        return false;
    }
    engine::RandomSource rng(SeedFromName(song.id));

    // Cleared only once style and key are resolved, so those errors leave the caller's score
    // untouched; a harmony error leaves it partly filled.
    score = {};
    score.bpm = song.bpm;
    score.beatsPerBar = song.beatsPerBar;
    score.bars = song.bars;
    score.swing = style->swing;
    score.swingUnit = style->swingUnit;
    score.sections = PlanSections(song.bars, *style);

    ProgressionChoice choice;
    choice.verse = Pick(style->verseProgressions, rng);
    choice.chorus = Pick(style->chorusProgressions, rng);
    choice.bridge = Pick(style->bridgeProgressions, rng);
    Harmony harmony;
    std::string harmonyError;
    if (!BuildHarmony(score.sections, *style, *key, song.beatsPerBar, choice, harmony,
                      &harmonyError)) {
        error = fmt::format("{}: style \"{}\": {}", song.id, song.style, harmonyError);
        return false;
    }

    SongContext context{*style, score.sections, harmony, song.beatsPerBar, song.bpm, 0};
    // Folds the tonic into -5..6 around the octave's C: with leadOctave 4, a tonic of 7 gives 60 -
    // 5 = 55. It must be set before the writers receive the context.
    context.leadTonic = 12 * (style->leadOctave + 1) + ((key->tonic + 5) % 12 - 5);
    MelodyWriter melody(context, rng);
    AccompanimentWriter accompaniment(context, rng);

    auto addTrack = [&](const Part& part, Role role, const char* name,
                        std::vector<NoteEvent> notes) {
        // The notes are already written at this point, so even a disabled part has spent its
        // random draws.
        if (!part.enabled || notes.empty()) return;
        TrackMix mix = part.mix;
        // Everything but the bass leaves the lows to the bass and the kick.
        if (mix.highPassHz <= 0.0f && role != Role::Bass) mix.highPassHz = 110.0f;
        score.tracks.push_back({role, name, part.patch, mix, std::move(notes)});
    };
    std::vector<NoteEvent> lead = melody.Lead();
    // The counter part reads the lead, so this must come before the lead is moved into its own
    // track.
    addTrack(style->counter, Role::Counter, "counter", melody.Counter(lead));
    addTrack(style->lead, Role::Lead, "lead", std::move(lead));
    addTrack(style->chords, Role::Chords, "chords", accompaniment.Chords());
    addTrack(style->pad, Role::Pad, "pad", accompaniment.Pad());
    addTrack(style->bass, Role::Bass, "bass", accompaniment.Bass());
    addTrack(style->arp, Role::Arp, "arp", accompaniment.Arp());

    // Players of acoustic styles are never exactly on the grid; the bass stays locked to the
    // kick, and dance styles stay machine-tight on purpose.
    if (!style->dance && style->humanizeMs > 0.0f) {
        // In beats: a humanizeMs of 20 at 120 bpm gives at most 0.024 either way.
        const double jitter = 0.6 * style->humanizeMs * 0.001 * song.bpm / 60.0;
        for (Track& track : score.tracks) {
            if (track.role == Role::Bass) continue;
            for (NoteEvent& note : track.notes) {
                if (note.beat > 0.0) note.beat += rng.Range(-1.0f, 1.0f) * jitter;
            }
        }
    }
    score.drums = WriteDrums(context, rng);
    score.fx = WriteTransitions(context);
    score.sweeps = WriteSweeps(context);
    score.kit = style->kit;
    score.drumMix = style->drumMix;
    score.crackle = style->crackle;
    score.mix = style->mix;
    // Replaces the delay copied with the mix, so it must come after that copy: 0.75 beat at 120
    // bpm is 0.375 s.
    score.mix.echo.delaySeconds = static_cast<float>(style->echoBeats * 60.0 / song.bpm);
    return true;
}

}  // namespace songsynth
