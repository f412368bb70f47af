#include "level_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/autoplay_steering.hpp"
#include "app/game_app.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/music_file.hpp"
#include "engine/audio/music_listening.hpp"
#include "engine/backends/sqlite/sqlite_store.hpp"
#include "engine/core/event_log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "game/audio/audio_assets.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/audio_content.hpp"
#include "game/core/run_owner.hpp"
#include "game/core/score_manager.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/player/player_controller.hpp"
#include "game/spawning/block.hpp"
#include "game/spawning/block_item.hpp"
#include "game/spawning/block_item_type.hpp"
#include "game/spawning/spawner.hpp"
#include "game/world/world_content.hpp"

namespace {

namespace fs = std::filesystem;
using engine::events::EventKind;
using engine::events::Json;

// The end of a run is reported a little before its score settles (the brake into the pool, the
// hit's tumble); the report waits this long of game time after it.
constexpr double kSettleSeconds = 2.0;

struct PlacedBlock {
    int counter = 0;
    std::string design;
    float z = 0;
    int coins = -1;  // counted once its items are all laid
};

// The first error the game logs, for a run that breaks.
class FirstError : public engine::LogSink {
public:
    FirstError() { engine::Log::AddSink(this); }
    ~FirstError() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel level, std::string_view text) override {
        if (level == engine::LogLevel::Error && text_.empty()) text_ = std::string(text);
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The song's second at the splash into the pool, which the game logs.
class SplashWatch : public engine::LogSink {
public:
    explicit SplashWatch(double& seconds) : seconds_(seconds) { engine::Log::AddSink(this); }
    ~SplashWatch() override { engine::Log::RemoveSink(this); }
    void Write(engine::LogLevel, std::string_view text) override;

private:
    double& seconds_;
};

// The song's second now: the music source's own position, so the figures are the ones heard.
std::optional<double> SongSecondsNow() {
    const AudioManager* audio = AudioManager::Instance();
    const engine::AudioSource* music = audio ? audio->musicAudioSource.Get() : nullptr;
    if (!music || !music->isPlaying()) return std::nullopt;
    // As heard: a song started ahead of the run by the audio offset reaches the ear that late.
    return music->time() - audio->MusicLeadSongSeconds();
}

// The half beats of the level's song: its rows' moments on a level laid out on the beat, else
// its steady tempo.
SongBeats HalfBeats() {
    const auto* levels = BlockLevelsManager::Instance();
    if (const SongBeats* beats = levels ? levels->CurrentBeats() : nullptr) return *beats;
    const BlockLevel* level = levels ? levels->CurrentBlockLevel() : nullptr;
    for (const LevelSongInfo& song : world::LevelSongs())
        if (level && song.id == level->song) {
            SongBeats steady = SongBeats::Steady(
                song.bpm, 0.0, static_cast<int>(song.seconds * song.bpm / 60.f) + 2);
            steady.splashSeconds = (song.bars - 1) * song.beatsPerBar * 60.0 / song.bpm;
            return steady;
        }
    return {};
}

void SplashWatch::Write(engine::LogLevel, std::string_view text) {
    if (text == "Splash into the pool.")
        if (const auto now = SongSecondsNow()) seconds_ = *now;
}

double OffsetFromNearestRow(const SongBeats& beats, double seconds) {
    const int after = beats.FirstRowAtOrAfter(seconds);
    double best = beats.RowSeconds(after) - seconds;
    if (after > 0 && std::abs(beats.RowSeconds(after - 1) - seconds) < std::abs(best))
        best = beats.RowSeconds(after - 1) - seconds;
    return -best;
}

// The coins a freshly placed block carries, found among the spawner's blocks by its place; false
// while its items are still being laid (a block placed in the run lays them over a few frames).
bool CountCoins(PlacedBlock& placed) {
    const Spawner* spawner = Floatwell::Core::CurrentRun().spawner.Get();
    if (!spawner) return true;
    for (const Block* block : spawner->blocks) {
        if (!block || block->spawnId != placed.design) continue;
        if (block->transform().position().z != placed.z) continue;
        if (block->HasItemsToLay()) return false;
        int coins = 0;
        for (const BlockItem* item : block->GetBlockItems())
            if (item && item->gameObject().activeSelf() &&
                item->gameObject().CompareTag(kCollectableTag))
                ++coins;
        placed.coins = coins;
        return true;
    }
    placed.coins = 0;
    return true;
}

// How far back from a hit the judgement starts: further than a finger needs to cross the slide.
constexpr float kJudgeFrom = 90.f;

// Who is to blame for the hit at `hitZ`: the obstacles still on the slide over the stretch before
// it, judged from where the player was at its start.
std::string BlameForHit(float hitZ, float xBefore, bool couldSteer) {
    if (!couldSteer) return "level";
    const Spawner* spawner = Floatwell::Core::CurrentRun().spawner.Get();
    if (!spawner) return "bot";
    SteeringSettings settings;
    settings.lookAhead = kJudgeFrom + 2 * settings.itemHalfDepth;
    std::vector<SeenItem> obstacles;
    const float from = hitZ - kJudgeFrom;
    for (const Block* block : spawner->blocks) {
        if (!block) continue;
        for (const BlockItem* item : block->GetBlockItems()) {
            if (!item || !item->gameObject().activeInHierarchy() ||
                !item->gameObject().CompareTag(kDamageTag))
                continue;
            // One smashed under a power-up is no longer in the way.
            const auto* obstacle = dynamic_cast<const DamagingItem*>(item);
            if (obstacle && obstacle->visibleBody && !obstacle->visibleBody->activeInHierarchy())
                continue;
            const glm::vec3 at = item->transform().position();
            if (at.z < from || at.z > hitZ + settings.itemHalfDepth) continue;
            obstacles.push_back({SeenItem::Kind::Obstacle, at.x, at.z - from,
                                 settings.itemHalfWidth, settings.itemHalfDepth});
        }
    }
    return JudgeHit(xBefore, obstacles, settings) == HitBlame::LEVEL ? "level" : "bot";
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(q * values.size()));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// When the mix plays a song second: from the (mix second, song second) pairs of the frames the
// music played, by straight lines between them; nothing outside them.
std::optional<double> MixSecondsOf(const std::vector<glm::dvec2>& pairs, double songSeconds) {
    auto after = std::lower_bound(pairs.begin(), pairs.end(), songSeconds,
                                  [](const glm::dvec2& p, double s) { return p.y < s; });
    if (after == pairs.begin() || after == pairs.end()) return std::nullopt;
    const glm::dvec2 a = *(after - 1), b = *after;
    if (b.y <= a.y) return std::nullopt;
    return a.x + (songSeconds - a.y) * (b.x - a.x) / (b.y - a.y);
}

// The level's beats against the onsets heard in the mix written to `wave`.
void MeasureOnsets(const std::string& wave, const SongBeats& beats,
                   const std::vector<glm::dvec2>& pairs, LevelResult& result) {
    engine::DecodedMusic mix;
    std::string error;
    if (pairs.size() < 2 || !engine::DecodeMusicFile(wave, -1, mix, error)) return;
    const std::vector<float> mono = mix.Mono();
    const std::vector<double> onsets = engine::FindOnsets(mono.data(), mono.size(), mix.rate);
    result.gridBeats = 0;
    const std::vector<double>& at = beats.beatSeconds;
    for (size_t i = 0; i < at.size(); ++i) {
        const auto heard = MixSecondsOf(pairs, at[i]);
        if (!heard) continue;
        ++result.gridBeats;
        const double beat =
            i + 1 < at.size() ? at[i + 1] - at[i] : (i > 0 ? at[i] - at[i - 1] : 0.5);
        // The mix runs at the difficulty's pitch: its seconds are song seconds over the pitch.
        const double pitch =
            (pairs.back().y - pairs.front().y) / (pairs.back().x - pairs.front().x);
        auto near = std::lower_bound(onsets.begin(), onsets.end(), *heard);
        double best = 1e9;
        for (auto it : {near, near == onsets.begin() ? near : near - 1})
            if (it != onsets.end() && std::abs(*it - *heard) < std::abs(best)) best = *it - *heard;
        if (std::abs(best) * pitch <= 0.5 * beat)
            result.onsetOffsetsMs.push_back(1000.0 * best * pitch);
    }
}

fs::path FreshSaveFolder(int level) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("floatwell-playtest-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

}  // namespace

void NameLevel(LevelResult& result) {
    if (!result.song.empty()) return;
    const auto& music = content::CurrentAudioContent().music;
    if (!music || result.level < 0 || result.level >= static_cast<int>(music->music.size())) return;
    const MusicInfo& info = music->music[static_cast<size_t>(result.level)];
    result.song = info.songName;
    result.difficulty = std::string(EnumName(info.difficulty));
}

LevelResult PlayLevel(const LevelRunOptions& options) {
    LevelResult result;
    result.level = options.level;
    engine::Log::SetConsoleEnabled(false);
    FirstError firstError;
    SplashWatch splash(result.splashSeconds);

    const fs::path dir = FreshSaveFolder(options.level);
    const std::string save = (dir / "save.db").string();
    {
        // A player who has already accepted the privacy notice, as on every launch but the first.
        auto store = engine::SqliteStore::Open(save);
        if (store) store->Set("PRIVACY_POLICY_SHOWN", 1);
        // Only the music in the mix: the pick-up sounds come on the beat and would pass for it.
        if (store && options.onsets) store->Set("SOUND_MUTED", 1);
    }

    AppOptions app;
    app.headless = true;
    app.seed = options.seed;
    app.fps = options.fps;
    app.level = options.level;
    app.autoplay = true;
    app.content = options.content;
    app.resources = options.resources;
    app.save = save;
    app.songs = options.songs;
    const std::string wave = (dir / "mix.wav").string();
    if (options.onsets) app.audioWave = wave;
    std::vector<glm::dvec2> heardPairs;
    if (options.onsets) heardPairs.reserve(1 << 16);

    std::vector<PlacedBlock> placed;
    placed.reserve(256);
    size_t uncounted = 0;
    bool running = false, ended = false;
    int endFrame = -1;
    float endZ = 0;  // where the player was when the run ended
    bool judged = false;
    // The player's path, to know where it stood a while before a hit.
    std::vector<glm::vec2> track;  // (z, x) a frame
    track.reserve(1 << 16);

    bool poweredUp = false;
    SongBeats beats;
    bool knowBeats = false;
    const int sink = engine::events::AddSink([&](const engine::events::Logged& logged) {
        // Only the kinds read here are parsed: the report times the frames that emit them.
        const EventKind kind = logged.kind;
        if (kind != EventKind::PICKUP && kind != EventKind::BLOCK && kind != EventKind::PLAYER &&
            kind != EventKind::ANALYTICS && kind != EventKind::STATE)
            return;
        const Json e = logged.Parse();
        if (kind == EventKind::STATE) {
            poweredUp = e.value("name", "") == "POWER_UP";
        } else if (kind == EventKind::PICKUP) {
            if (e.value("tag", "") == kCollectableTag) {
                ++result.coinsTaken;
                // A power-up's wide reach takes coins early: the beat is measured without it.
                const auto now = SongSecondsNow();
                if (now && !poweredUp) {
                    if (!knowBeats) {
                        beats = HalfBeats();
                        knowBeats = true;
                    }
                    if (!beats.beatSeconds.empty())
                        result.beatOffsetsMs.push_back(1000.0 * OffsetFromNearestRow(beats, *now));
                }
            }
            result.longestCombo = std::max(result.longestCombo, e.value("combo", 0));
        } else if (kind == EventKind::BLOCK) {
            if (e.value("event", "") == "placed")
                placed.push_back({e.value("counter", 0), e.value("design", ""), e.value("z", 0.f)});
        } else if (kind == EventKind::PLAYER) {
            if (e.value("flag", "") == "canMove" && e.value("value", false) && !ended) {
                running = true;
                beats = HalfBeats();
                knowBeats = true;
                result.splashTargetSeconds = beats.splashSeconds;
                const AudioManager* audio = AudioManager::Instance();
                const engine::AudioSource* music = audio ? audio->musicAudioSource.Get() : nullptr;
                if (music && music->clip) result.musicSeconds = music->clip->length();
            }
        } else if (kind == EventKind::ANALYTICS && !ended) {
            const std::string name = e.value("name", "");
            if (name != "END_LEVEL" && name != "DIE_LEVEL") return;
            ended = true;
            result.outcome = name == "END_LEVEL" ? "finished" : "died";
            if (const PlayerController* player = Floatwell::Core::CurrentRun().player.Get())
                endZ = player->transform().position().z;
        }
    });

    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    const float dt = 1.f / static_cast<float>(options.fps);
    {
        GameApp game(app);
        if (auto code = game.Start()) {
            result.why = firstError.text().empty() ? "the game did not start (exit " +
                                                         std::to_string(engine::ToInt(*code)) + ")"
                                                   : firstError.text();
        } else {
            NameLevel(result);
            const int limitFrames = static_cast<int>(options.limitSeconds * options.fps);
            const int settleFrames = static_cast<int>(kSettleSeconds * options.fps);
            bool stopped = false;
            for (int frame = 0; frame < limitFrames; ++frame) {
                const bool measure = running && !ended;
                const auto start = std::chrono::steady_clock::now();
                if (!game.Frame(dt)) {
                    stopped = true;
                    break;
                }
                if (options.onsets && running && !ended)
                    if (const AudioManager* audio = AudioManager::Instance())
                        if (const engine::AudioSource* music = audio->musicAudioSource.Get();
                            music && music->isPlaying())
                            heardPairs.push_back(
                                {(frame + 1) * static_cast<double>(dt), music->time()});
                if (measure) {
                    frameMs.push_back(std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
                }
                while (uncounted < placed.size() && CountCoins(placed[uncounted])) ++uncounted;
                if (const auto* score = Floatwell::Core::ScoreManager::Instance())
                    result.score = std::max(result.score, score->CurrentScore);
                if (const PlayerController* player = Floatwell::Core::CurrentRun().player.Get();
                    player && !ended) {
                    const glm::vec3 at = player->transform().position();
                    endZ = at.z;
                    if (running) track.push_back({at.z, at.x});
                }
                if (ended && !judged && result.outcome == "died") {
                    judged = true;
                    float xBefore = track.empty() ? 0.f : track.back().y;
                    for (auto it = track.rbegin(); it != track.rend(); ++it) {
                        xBefore = it->y;
                        if (it->x <= endZ - kJudgeFrom) break;
                    }
                    const PlayerController* p = Floatwell::Core::CurrentRun().player.Get();
                    const bool couldSteer = !p || p->Phase() == PlayerPhase::Sliding;
                    result.blame = BlameForHit(endZ, xBefore, couldSteer);
                }
                if (ended && endFrame < 0) endFrame = frame;
                if (ended && frame - endFrame >= settleFrames) break;
            }
            if (!ended) {
                result.outcome = stopped ? "broken" : "stuck";
                result.why =
                    stopped ? (firstError.text().empty() ? "the game stopped" : firstError.text())
                            : "neither the pool nor an obstacle within " +
                                  std::to_string(static_cast<int>(options.limitSeconds)) + " s";
            }
        }
    }
    engine::events::RemoveSink(sink);
    // The mix is complete once the game is gone.
    if (options.onsets && knowBeats) MeasureOnsets(wave, beats, heardPairs, result);

    // Coins count on the blocks the player reached; a death is placed on the last of them.
    if (result.outcome == "died") result.deathZ = endZ;
    for (const PlacedBlock& block : placed) {
        if (block.z > endZ) continue;
        result.coinsPlaced += std::max(block.coins, 0);
        if (result.outcome == "died") {
            result.deathBlock = block.counter;
            result.deathDesign = block.design;
        }
    }
    result.frames = static_cast<int>(frameMs.size());
    result.simulatedSeconds = static_cast<double>(frameMs.size()) * dt;
    if (!frameMs.empty()) {
        double sum = 0;
        for (double ms : frameMs) sum += ms;
        result.meanFrameMs = sum / static_cast<double>(frameMs.size());
        result.p99FrameMs = Percentile(frameMs, 0.99);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}

nlohmann::json LevelResult::ToJson() const {
    return {{"level", level},
            {"song", song},
            {"difficulty", difficulty},
            {"outcome", outcome},
            {"why", why},
            {"deathBlock", deathBlock},
            {"deathDesign", deathDesign},
            {"deathZ", deathZ},
            {"blame", blame},
            {"coinsTaken", coinsTaken},
            {"coinsPlaced", coinsPlaced},
            {"longestCombo", longestCombo},
            {"score", score},
            {"simulatedSeconds", simulatedSeconds},
            {"meanFrameMs", meanFrameMs},
            {"p99FrameMs", p99FrameMs},
            {"frames", frames},
            {"beatOffsetsMs", beatOffsetsMs},
            {"splashSeconds", splashSeconds},
            {"splashTargetSeconds", splashTargetSeconds},
            {"musicSeconds", musicSeconds},
            {"gridBeats", gridBeats},
            {"onsetOffsetsMs", onsetOffsetsMs}};
}

LevelResult LevelResult::FromJson(const nlohmann::json& j) {
    LevelResult r;
    r.level = j.value("level", -1);
    r.song = j.value("song", "");
    r.difficulty = j.value("difficulty", "");
    r.outcome = j.value("outcome", "broken");
    r.why = j.value("why", "");
    r.deathBlock = j.value("deathBlock", -1);
    r.deathDesign = j.value("deathDesign", "");
    r.deathZ = j.value("deathZ", 0.0);
    r.blame = j.value("blame", "");
    r.coinsTaken = j.value("coinsTaken", 0);
    r.coinsPlaced = j.value("coinsPlaced", 0);
    r.longestCombo = j.value("longestCombo", 0);
    r.score = j.value("score", 0);
    r.simulatedSeconds = j.value("simulatedSeconds", 0.0);
    r.meanFrameMs = j.value("meanFrameMs", 0.0);
    r.p99FrameMs = j.value("p99FrameMs", 0.0);
    r.frames = j.value("frames", 0);
    r.beatOffsetsMs = j.value("beatOffsetsMs", std::vector<double>{});
    r.splashSeconds = j.value("splashSeconds", -1.0);
    r.splashTargetSeconds = j.value("splashTargetSeconds", 0.0);
    r.musicSeconds = j.value("musicSeconds", 0.0);
    r.gridBeats = j.value("gridBeats", -1);
    r.onsetOffsetsMs = j.value("onsetOffsetsMs", std::vector<double>{});
    return r;
}
