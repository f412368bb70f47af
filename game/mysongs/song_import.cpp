/*
 * Turns one music file into a song folder that the game can load, in two stages. PrepareSong does
 * the slow part: it hashes the file for an id, decodes, resamples and maps the music, and writes
 * the encoded clip into an incoming folder. FinishImport takes the PreparedSong it returns, makes
 * the levels, writes the remaining files beside the clip and renames the folder to its final name.
 * The stages share no state but that PreparedSong, so they can run on different threads, in that
 * order. Failures travel as an outcome and a message in its result, which FinishImport hands
 * through after clearing the incoming folder.
 */
#include "game/mysongs/song_import.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/audio/music_file.hpp"
#include "engine/audio/music_listening.hpp"
#include "engine/audio/ogg_encoder.hpp"
#include "engine/audio/resample.hpp"
#include "engine/platform/paths.hpp"
#include "engine/platform/replace_file.hpp"
#include "game/content/block_designs_file.hpp"
#include "game/content/json_file.hpp"
#include "game/core/song_identity.hpp"
#include "game/levelmaking/level_maker.hpp"
#include "game/mysongs/my_songs.hpp"

namespace fs = std::filesystem;

namespace {

// Vorbis quality 0.4 is about 128 kbit/s: a four-minute song in under 4 MB, and no loss a
// player would hear on a phone's speaker.
constexpr float kOggQuality = 0.4f;
// Titles longer than this are cut (at a character's boundary) so a row of the list can show them.
constexpr size_t kLongestTitleBytes = 80;
// Files are read a mebibyte at a time, so hashing takes the same memory for a short clip as for an
// hour of uncompressed sound.
constexpr size_t kHashChunkBytes = 1 << 20;

// Shares of the work, for the progress a window shows.
constexpr float kHashed = 0.05f, kDecoded = 0.25f, kResampled = 0.35f, kHeard = 0.6f;

// The counter is atomic because a window may read it while the import runs on another thread; a
// null one means nobody is watching. After a refusal it stays at the last share reached.
void Report(std::atomic<float>* progress, float value) {
    if (progress) progress->store(value);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Fills in only the outcome and the message. PrepareSong assigns this over its whole result, so a
// refused song loses the id it had already been given.
ImportResult Failure(ImportOutcome outcome, std::string message) {
    ImportResult r;
    r.outcome = outcome;
    r.message = std::move(message);
    return r;
}

// FNV-1a over the file's bytes: the same file is always the same song.
bool HashFile(const std::string& path, uint64_t& hash, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = "is a folder, not a music file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    hash = 0xcbf29ce484222325ull;
    std::vector<char> chunk(kHashChunkBytes);
    // The last read usually comes up short and sets the stream's fail bit, yet its bytes still
    // count: gcount tells how many arrived, and they are hashed before the loop tests the stream
    // again.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<size_t>(in.gcount());
        for (size_t i = 0; i < got; ++i) {
            // The byte is mixed in before the multiplication, which is the order that makes this
            // FNV-1a. The song's id comes from this value, so a change to the arithmetic would
            // stop songs already imported from being recognised.
            hash ^= static_cast<unsigned char>(chunk[i]);
            hash *= 0x100000001b3ull;
        }
    }
    // Reaching the end also leaves the stream failed, so only the bad bit tells a real read error
    // from a normal finish. Without this test a partly read file would get the hash of its first
    // part.
    if (in.bad()) {
        error = "cannot be read to its end";
        return false;
    }
    return true;
}

// The bytes of a well-formed UTF-8 character at `at`, or 0.
size_t Utf8Length(const std::string& text, size_t at) {
    // Bytes 0x80 to 0xC1 cannot start a character: they are continuation bytes, or leads that
    // would only spell ASCII in two bytes. They give 0. The caller must keep `at` inside the text.
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                          : lead >= 0xE0                ? 3
                          : lead >= 0xC2                ? 2
                                                        : 0;
    // A character cut off by the end of the text counts as malformed, which also keeps the loop
    // below from reading past the end.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
    return length;
}

// Printable, on one line, well-formed UTF-8 and short enough for a row of the list. Tags are
// often written in Latin-1 ("Caf\xe9"): a byte that is no UTF-8 is read as a Latin-1 letter.
std::string CleanTitle(const std::string& raw) {
    std::string title;
    for (size_t at = 0; at < raw.size();) {
        const auto u = static_cast<unsigned char>(raw[at]);
        const size_t length = Utf8Length(raw, at);
        // Control characters and spaces become one space however many come in a row, and none is
        // added at the start, so "\n A\t\tB" becomes "A B".
        if (u < 0x20 || u == 0x7f || u == ' ') {
            if (!title.empty() && title.back() != ' ') title += ' ';
        } else if (length > 0) {
            title.append(raw, at, length);
        } else {
            // Latin-1 codes equal the first 256 Unicode ones, so the byte splits into a two-byte
            // sequence: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, the UTF-8 for é.
            title += static_cast<char>(0xC0 | (u >> 6));
            title += static_cast<char>(0x80 | (u & 0x3F));
        }
        // A malformed byte has length 0 and must still move the loop on by one, or it would never
        // end.
        at += std::max<size_t>(length, 1);
    }
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.size() > kLongestTitleBytes) {
        // If a two-byte character fills bytes 79 and 80, byte 80 is a continuation, so the cut
        // steps back to 79 and the whole character goes.
        size_t cut = kLongestTitleBytes;
        // Never inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
        title.resize(cut);
    }
    return title;
}

// The first candidate with something left after cleaning wins: the title asked for, then the
// file's own tag, then the file name without its extension. A tag of nothing but spaces therefore
// falls through to the file name.
std::string TitleOf(const ImportRequest& request, const engine::MusicFileInfo& info) {
    for (const std::string& candidate :
         {request.title, info.title, fs::path(request.file).stem().string()}) {
        const std::string clean = CleanTitle(candidate);
        if (!clean.empty()) return clean;
    }
    return "My song";
}

// The title a song already in the folder goes by, for "already there".
std::string TitleInFolder(const std::string& folder, const std::string& fallback) {
    // The title only serves a message, so an info file that cannot be loaded, or has no text under
    // "title", gives the fallback instead of failing the import.
    try {
        const nlohmann::json root =
            content::LoadJsonFile(engine::paths::JoinPath(folder, std::string(kMySongInfoFile)));
        if (root.contains("title") && root["title"].is_string())
            return root["title"].get<std::string>();
    } catch (const content::ContentError&) {
    }
    return fallback;
}

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    return engine::ReplaceFile(
        path,
        [&](std::FILE* out, std::string& err) {
            if (std::fwrite(text.data(), 1, text.size(), out) == text.size()) return true;
            err = std::strerror(errno);
            return false;
        },
        error);
}

// "Cannot write to FOLDER: No space left on device", whatever file of it failed.
std::string CannotWrite(const std::string& folder, const std::string& why) {
    // Only the part after the last ": " is kept, which drops the path of the single file that
    // failed. A reason without that separator is used whole.
    const size_t last = why.rfind(": ");
    return "Cannot write to " + folder + ": " +
           (last == std::string::npos ? why : why.substr(last + 2));
}

}  // namespace

std::string MinutesText(double seconds) {
    // Rounding comes before the split into minutes and seconds, so 59.6 shows as 1:00 and not
    // 0:60. Negative lengths show as 0:00.
    const long whole = std::lround(std::max(0.0, seconds));
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

// Checks run from cheap to costly, so most unusable files are turned away before the long
// listening and encoding. Nothing is written to the incoming folder until the music has been
// accepted.
PreparedSong PrepareSong(const ImportRequest& request, std::atomic<float>* progress) {
    PreparedSong prepared;
    prepared.request = request;
    ImportResult& result = prepared.result;
    const std::string name = Quoted(fs::path(request.file).filename().string());
    auto refuse = [&](ImportOutcome outcome, const std::string& message) {
        result = Failure(outcome, message);
        return prepared;
    };

    std::string error;
    Report(progress, 0.f);
    // The hash comes first because it alone decides the id, so a song already in the folder is
    // recognised without being decoded.
    if (!HashFile(request.file, prepared.fileHash, error))
        return refuse(ImportOutcome::Refused, name + " " + error);
    Report(progress, kHashed);
    result.id = ImportedSongId(prepared.fileHash);
    const std::string folder = MySongFolder(request.songsFolder, result.id);
    // A song whose folder was damaged is not in the list: it is imported again in its place.
    std::string removeError;
    // The order of the tests matters: removal is tried only for a folder that exists and does not
    // load. Once it succeeds, the directory test below finds nothing and the import goes on; a
    // folder that loads is left alone and reported as already there.
    if (engine::paths::IsDirectory(folder) && !MySongLoads(request.songsFolder, result.id) &&
        !RemoveMySong(request.songsFolder, result.id, removeError))
        return refuse(ImportOutcome::CannotWrite, CannotWrite(request.songsFolder, removeError));
    if (engine::paths::IsDirectory(folder)) {
        result.title = TitleInFolder(folder, fs::path(request.file).stem().string());
        result.outcome = ImportOutcome::AlreadyThere;
        result.message = Quoted(result.title) + " is already in My songs";
        return prepared;
    }

    const std::optional<engine::MusicFileInfo> info = engine::ProbeMusicFile(request.file, error);
    if (!info) return refuse(ImportOutcome::Refused, name + " " + error);
    // A file that does not tell its length is measured as it is decoded.
    if (info->LengthKnown() && info->Seconds() < kShortestSongSeconds)
        return refuse(ImportOutcome::Refused,
                      fmt::format("{} is {} long; a song needs at least {} seconds", name,
                                  MinutesText(info->Seconds()), kShortestSongSeconds));
    // TooLong is kept apart from Refused because the same request can succeed with firstTenMinutes
    // set.
    if (info->LengthKnown() && info->Seconds() > kLongestSongSeconds && !request.firstTenMinutes)
        return refuse(ImportOutcome::TooLong,
                      fmt::format("{} is {} long; a song lasts {} minutes at most", name,
                                  MinutesText(info->Seconds()), kLongestSongSeconds / 60));

    engine::DecodedMusic decoded;
    // The limit counts frames at the file's own rate, since resampling comes later.
    const auto most = static_cast<int64_t>(kLongestSongSeconds * info->rate);
    // One frame more shows a file of unknown length to be too long.
    if (!engine::DecodeMusicFile(request.file, most + 1, decoded, error))
        return refuse(ImportOutcome::Refused, name + " " + error);
    if (static_cast<int64_t>(decoded.Frames()) > most) {
        if (!request.firstTenMinutes)
            return refuse(ImportOutcome::TooLong,
                          fmt::format("{} is longer than {} minutes, the most a song lasts", name,
                                      kLongestSongSeconds / 60));
        // Samples are interleaved, so the cut is in frames times channels; it also drops the extra
        // frame asked for above.
        decoded.samples.resize(static_cast<size_t>(most) * static_cast<size_t>(decoded.channels));
    }
    const size_t frames = decoded.Frames();
    // Checked again on what was really decoded, as the length may have been unknown or the file
    // may hold less sound than it declares.
    if (static_cast<double>(frames) < kShortestSongSeconds * decoded.rate)
        return refuse(ImportOutcome::Refused,
                      fmt::format("{} holds only {} of sound; a song needs at least {} seconds",
                                  name, MinutesText(static_cast<double>(frames) / decoded.rate),
                                  kShortestSongSeconds));
    Report(progress, kDecoded);

    // Stereo from the first two channels (mono stays mono), at the game's rate.
    const int channels = std::min(decoded.channels, 2);
    // Channels after the second are dropped, not mixed in. With six channels, the right sample of
    // frame 2 moves from index 2 * 6 + 1 = 13 to 2 * 2 + 1 = 5.
    std::vector<float> folded(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            folded[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                decoded.samples[i * static_cast<size_t>(decoded.channels) + static_cast<size_t>(c)];
    // Several minutes of float samples are large, so each buffer is given up once the next form
    // exists. Clearing alone would keep the memory reserved.
    decoded.samples.clear();
    decoded.samples.shrink_to_fit();
    std::vector<float> song;
    if (!engine::Resample(folded, channels, decoded.rate, kSongRate, song, error))
        return refuse(ImportOutcome::Refused, name + ": " + error);
    folded.clear();
    folded.shrink_to_fit();
    const size_t songFrames = song.size() / static_cast<size_t>(channels);
    std::vector<float> left(songFrames), right(channels == 2 ? songFrames : 0), mono(songFrames);
    for (size_t i = 0; i < songFrames; ++i) {
        left[i] = song[i * static_cast<size_t>(channels)];
        if (channels == 2) right[i] = song[i * 2 + 1];
        // The average, not the sum, keeps the mix within the range of its channels: 0.8 and 0.4
        // give 0.6. This mix is only for listening; the clip is encoded from left and right.
        mono[i] = channels == 2 ? 0.5f * (left[i] + right[i]) : left[i];
    }
    song.clear();
    song.shrink_to_fit();
    Report(progress, kResampled);

    if (IsSilence(mono.data(), songFrames, kSongRate))
        return refuse(ImportOutcome::Refused, name + " is silent");
    const engine::HeardMusic heard = engine::ListenToMusic(mono.data(), songFrames, kSongRate);
    std::string problem;
    if (!MapRecording(mono.data(), songFrames, kSongRate, heard, prepared.recording, problem))
        return refuse(ImportOutcome::Refused, name + " " + problem);
    Report(progress, kHeard);
    result.title = TitleOf(request, *info);
    // Measured from the resampled music, so it is the length after any cut to the limit and not
    // the one the file declares.
    result.seconds = static_cast<double>(songFrames) / kSongRate;
    result.bpm = prepared.recording.bpm;

    // The music goes into a hidden folder; the levels join it on the game's thread.
    std::error_code ec;
    fs::create_directories(request.songsFolder, ec);
    if (ec)
        return refuse(ImportOutcome::CannotWrite, CannotWrite(request.songsFolder, ec.message()));
    // Recorded before the folder is created, so FinishImport can clear it whichever later step
    // fails.
    prepared.incomingFolder = IncomingSongFolder(request.songsFolder, result.id);
    // Leftovers of an interrupted import of the same song go first. The next call overwrites `ec`,
    // so only a failure to create the folder stops the import.
    fs::remove_all(prepared.incomingFolder, ec);
    fs::create_directory(prepared.incomingFolder, ec);
    if (ec)
        return refuse(ImportOutcome::CannotWrite, CannotWrite(request.songsFolder, ec.message()));
    const engine::OggTags tags{result.title, "", static_cast<uint32_t>(prepared.fileHash)};
    const bool written = engine::ReplaceFile(
        engine::paths::JoinPath(prepared.incomingFolder, std::string(kMySongClipFile)),
        [&](std::FILE* out, std::string& err) {
            if (engine::EncodeOggVorbis(out, left.data(), channels == 2 ? right.data() : nullptr,
                                        songFrames, kSongRate, tags, kOggQuality, err))
                return true;
            if (errno) err = std::strerror(errno);
            return false;
        },
        error);
    if (!written) {
        fs::remove_all(prepared.incomingFolder, ec);
        return refuse(ImportOutcome::CannotWrite, CannotWrite(request.songsFolder, error));
    }
    Report(progress, 1.f);
    // Imported here means only that the music is ready. The song is not in the list until
    // FinishImport has renamed its folder, and that step can still change the outcome.
    result.outcome = ImportOutcome::Imported;
    return prepared;
}

ImportResult FinishImport(PreparedSong prepared, const SpawnerContent& spawning) {
    ImportResult result = prepared.result;
    std::error_code ec;
    auto fail = [&](ImportOutcome outcome, std::string message) {
        // The folder name is empty when the song was refused before one was chosen. Errors from
        // this removal are ignored so that the first failure is the one reported.
        if (!prepared.incomingFolder.empty()) fs::remove_all(prepared.incomingFolder, ec);
        result.outcome = outcome;
        result.message = std::move(message);
        return result;
    };
    if (result.outcome != ImportOutcome::Imported) return fail(result.outcome, result.message);

    const SongMap& map = prepared.recording.map;
    LevelMakerInput input;
    input.song.id = result.id;
    input.song.title = result.title;
    input.song.fileName = SongName(result.id);
    input.song.bpm = static_cast<float>(result.bpm);
    input.song.beatsPerBar = map.beatsPerBar;
    input.song.bars = map.bars;
    input.song.seconds = static_cast<float>(result.seconds);
    // The unsigned cast keeps the remainder from being negative, so it can serve as an index. It
    // depends on the id alone, so the same file picks the same variant each time.
    input.variant = static_cast<int>(static_cast<uint32_t>(result.id) % kMusicIdCount);
    input.seed = prepared.fileHash;
    MySongInfo info;
    info.id = result.id;
    info.title = result.title;
    info.seconds = input.song.seconds;
    info.bpm = result.bpm;
    info.fileHash = prepared.fileHash;
    info.importedAt = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    // Each difficulty rides the designs of one of our own levels of that difficulty.
    for (int d = 0; d < kDifficultyCount; ++d) {
        // Levels are grouped by difficulty, with one per catalogue song in each group. If the
        // catalogue had ten songs, variant 3 would take levels 3, 13 and 23.
        const int level = d * kMusicIdCount + input.variant;
        if (level >= static_cast<int>(spawning.levelBlockNames.size()))
            return fail(ImportOutcome::Refused,
                        "The game's block designs are not loaded; no song can be imported");
        input.designLevels[static_cast<size_t>(d)] = level;
        // The maker gets the level's index, while the song's info gets the block names themselves,
        // so the record does not rest on a position in the list.
        info.designs[static_cast<size_t>(d)] = spawning.levelBlockNames[static_cast<size_t>(level)];
    }
    MadeLevels made;
    std::string error;
    if (!MakeLevels(map, input, spawning, made, error))
        return fail(ImportOutcome::Refused,
                    Quoted(result.title) + " cannot be laid out as a level: " + error);

    const std::string& incoming = prepared.incomingFolder;
    auto path = [&](std::string_view file) {
        return engine::paths::JoinPath(incoming, std::string(file));
    };
    // The clip is already in this folder, so these three files complete the song. The chain stops
    // at the first failure, whose reason is left in `error`.
    if (!WriteText(path(kMySongGridsFile),
                   LevelSongGridsText(result.id, made.grids.grids, made.timing), error) ||
        !WriteText(path(kMySongLevelsFile), SongLevelsText(made.levels), error) ||
        !WriteText(path(kMySongInfoFile), MySongInfoText(info), error))
        return fail(ImportOutcome::CannotWrite, CannotWrite(prepared.request.songsFolder, error));
    const std::string folder = MySongFolder(prepared.request.songsFolder, result.id);
    // Looked up again because the same song may have been finished since PrepareSong checked.
    if (engine::paths::IsDirectory(folder))
        return fail(ImportOutcome::AlreadyThere, Quoted(result.title) + " is already in My songs");
    // The rename comes last, so the final folder name appears only once all four files are
    // written. A failure before it leaves the player's list as it was.
    fs::rename(incoming, folder, ec);
    if (ec)
        return fail(ImportOutcome::CannotWrite,
                    CannotWrite(prepared.request.songsFolder, ec.message()));
    result.message = fmt::format("Imported {} ({}, {:.0f} bpm) into My songs", Quoted(result.title),
                                 MinutesText(result.seconds), result.bpm);
    return result;
}

// Runs both stages in one call on the caller's thread, which waits through the decoding and
// encoding. A failed first stage needs no test here, as FinishImport passes it on.
ImportResult ImportSong(const ImportRequest& request, const SpawnerContent& spawning) {
    return FinishImport(PrepareSong(request), spawning);
}
