/*
 * Runs the player's own songs in the song list: importing files, removing songs, and keeping the
 * rows in step with the level count. A dropped, typed or retried path goes through Import, which
 * starts the one shared job or queues the file. Update shows the job's progress and, once no level
 * is starting, hands over to Finish, which reports the result and starts the next file in the
 * queue. Both a successful import and a removal reload the songs first and then rebuild the rows,
 * since the rows are counted from the reloaded levels.
 */
#include "game/world/my_songs_desk.hpp"

#include <filesystem>

#include "engine/core/game_object.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "game/content/audio_content.hpp"
#include "game/core/song_identity.hpp"
#include "game/mysongs/import_job.hpp"
#include "game/mysongs/my_songs.hpp"
#include "game/mysongs/song_import.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/ui/level_choice.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/song_selector.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/song_list_view.hpp"
#include "game/world/world_content.hpp"

namespace world {

namespace {

// The import under way. It is kept apart from the menu, so a level started meanwhile does not
// stop it, and the menu the player comes back to finishes it.
std::unique_ptr<ImportJob>& Job() {
    // A null pointer means no import is running; Importing tests just that, so the job has to be
    // reset as soon as its result is taken.
    static std::unique_ptr<ImportJob> job;
    return job;
}

// Walks down one child name per slash, so "MySongsFooter/ImportStatus" takes two steps. A missing
// step ends the walk with null, which callers must check.
template <class T>
T* Find(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root;
    std::string rest = path;
    while (o && !rest.empty()) {
        const size_t slash = rest.find('/');
        o = o->FindChild(rest.substr(0, slash));
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    // A GameObject is not a component of itself, so it is returned directly; the constexpr test
    // keeps GetComponent from being instantiated for it.
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return o;
    else
        return o ? o->GetComponent<T>() : nullptr;
}

// A path as a file manager or a terminal hands it over: quoted, or as a file:// address.
std::string CleanPath(std::string path) {
    // The ends are trimmed before the quotes are looked at, since a trailing newline would hide
    // the closing quote.
    while (!path.empty() && (path.back() == ' ' || path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    while (!path.empty() && path.front() == ' ') path.erase(path.begin());
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') &&
        path.back() == path.front())
        path = path.substr(1, path.size() - 2);
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    return path;
}

// Falls back to SongName when there is no music table or the song has no entry in it.
std::string TitleOf(MusicID song) {
    const ScriptableMusic* music = content::CurrentAudioContent().music.get();
    if (music)
        for (const MusicInfo& m : music->music)
            if (m.id == song) return m.songName;
    return SongName(song);
}

constexpr const char* kHowToAdd =
    "Drop a music file (MP3, OGG, FLAC, WAV) on the window, or add one here";

}  // namespace

bool MySongsDesk::Importing() {
    return Job() != nullptr;
}

void MySongsDesk::Start() {
    engine::GameObject* root = content.Get();
    if (!root) return;
    status_ = Find<engine::Text>(root, "MySongsFooter/ImportStatus");
    form_ = Find<engine::GameObject>(root, "MySongsFooter/AddSongForm");
    path_ = Find<engine::TextField>(root, "MySongsFooter/AddSongForm/SongPathField");
    firstTen_ = Find<engine::Button>(root, "MySongsFooter/FirstTenButton");
    // The listeners hold this reference rather than a bare this, and test it on each call, because
    // a button's listener can be called after the desk is gone.
    engine::Ref<MySongsDesk> self = this;
    if (auto* add = Find<engine::Button>(root, "MySongsFooter/AddSongButton"))
        add->onClick.AddListener([self] {
            if (!self || !self->form_) return;
            self->form_->SetActive(!self->form_->activeSelf());
            if (self->form_->activeSelf() && self->path_) self->path_->Focus();
        });
    if (auto* import = Find<engine::Button>(root, "MySongsFooter/AddSongForm/ImportButton"))
        import->onClick.AddListener([self] {
            if (self && self->path_) self->Import(self->path_->text);
});
if (path_)
    path_->onSubmit.AddListener([self](const std::string& text) {
        if (self) self->Import(text);
    });
if (firstTen_)
    firstTen_->onClick.AddListener([self] {
        if (self) self->Import(self->lastPath_, true);
    });
// No song has changed yet, so the rows are matched to the levels without initialising the selector
// again.
ShowRows(false);
// The job may have been started by an earlier desk, before a level was played; its line is put
// back here.
if (Importing()) Say(ImportingLine(), false);
}  // namespace world

void MySongsDesk::Update() {
    // Drops are read before the test for a running import, so files that arrive during one still
    // reach the queue.
    for (const std::string& dropped : engine::Input::State().droppedFiles()) {
        if (menu && menu->levelsScroll && !menu->levelsScroll->gameObject().activeSelf())
            menu->OpenLevels();
        Import(dropped);
    }
    if (!Importing()) return;
    const int percent = static_cast<int>(Job()->Progress() * 100.f);
    // The label is rewritten only when the whole percent changes: 0.426 and 0.429 both show 42%.
    if (percent != shownPercent_) {
        shownPercent_ = percent;
        if (status_) status_->text = ImportingLine() + " " + std::to_string(percent) + "%";
    }
    // On a fixed clock the import is waited for: the frame it ends on must not depend on the CPU.
    const bool waits = engine::Runtime::HasCurrent() && engine::Runtime::Current().app().fixedClock;
    if (!waits && !Job()->Done()) return;
    // Not while a level is being started: the song list must not change under it.
    auto* scenes = Floatwell::Core::ScenesTransitionsManager::Instance();
    // The finished job stays where it is, and this is tried again on the next frame.
    if ((scenes && scenes->IsLoading()) || (selector && selector->levelStartInProgress)) return;
    Finish();
}

void MySongsDesk::Import(const std::string& path, bool firstTenMinutes) {
    const std::string file = CleanPath(path);
    if (file.empty()) {
        Say("Type the path of a music file first", true);
        return;
    }
    // Files dropped together (an album) come in one after the other.
    if (Importing()) {
        waiting_.push_back(file);
        Say("\"" + std::filesystem::path(file).filename().string() + "\" comes in next", false);
        return;
    }
    lastPath_ = file;
    // Starting an import withdraws a half-confirmed removal, so the next tap on x asks again.
    askedToRemove_ = false;
    if (firstTen_) firstTen_->gameObject().SetActive(false);
    ImportRequest request;
    request.file = file;
    request.firstTenMinutes = firstTenMinutes;
    request.songsFolder = MySongsFolder();
    Job() = std::make_unique<ImportJob>(std::move(request));
    // The status line is at the end of the list.
    if (content) ShowSongListEnd(content.Get());
    // No real percentage equals -1, so the next Update writes the label even at 0%.
    shownPercent_ = -1;
    Say(ImportingLine(), false);
}

// The job is cleared before the next file is started; were it still set, Import would put that
// file back in the queue instead of running it. The path is copied out before the erase, which
// destroys the front element.
void MySongsDesk::Finish() {
    const ImportResult result = FinishImport(Job()->Take(), SpawningContent());
    Job().reset();
    Report(result);
    if (waiting_.empty()) return;
    const std::string next = waiting_.front();
    waiting_.erase(waiting_.begin());
    Import(next);
}

// Only a successful import closes the form and clears the path; after the other outcomes the typed
// text stays for another try. TooLong also brings up the button that imports lastPath_ again with
// the ten-minute option.
void MySongsDesk::Report(const ImportResult& result) {
    switch (result.outcome) {
        case ImportOutcome::Imported:
            ReloadMySongs();
            ShowRows(true);
            if (form_) form_->SetActive(false);
            if (path_) path_->text.clear();
            // The new rows are at the end of the list.
            if (content) ShowSongListEnd(content.Get());
            Say(result.message, false);
            return;
        case ImportOutcome::AlreadyThere:
            Say(result.message, false);
            return;
        case ImportOutcome::TooLong:
            if (firstTen_) firstTen_->gameObject().SetActive(true);
            Say(result.message, true);
            return;
        case ImportOutcome::Refused:
        case ImportOutcome::CannotWrite:
            Say(result.message, true);
            return;
    }
}

// Removal takes two taps on the same song. Tapping x on song A and then on song B only moves the
// question to B, and A would have to be asked about afresh.
void MySongsDesk::Remove(MusicID song) {
    if (Importing()) {
        Say("A song is being imported; remove songs when it is done", true);
        return;
    }
    // The title is looked up while the song is still listed, because the last message needs it
    // after the reload.
    const std::string title = "\"" + TitleOf(song) + "\"";
    if (!askedToRemove_ || removing_ != song) {
        askedToRemove_ = true;
        removing_ = song;
        Say("Tap x again to remove " + title + " and its files", false);
        return;
    }
    // Cleared before the attempt, so a failed removal also needs two new taps.
    askedToRemove_ = false;
    std::string error;
    if (!RemoveMySong(MySongsFolder(), song, error)) {
        Say(error, true);
        return;
    }
    ReloadMySongs();
    ShowRows(true);
    Say("Removed " + title + " from My songs", false);
}

// Reads the job without a check, so call it only while Importing() is true.
std::string MySongsDesk::ImportingLine() const {
    return "Importing \"" + std::filesystem::path(Job()->Request().file).filename().string() +
           "\"...";
}

// The line is logged even when there is no status label. Progress percentages bypass this and so
// stay out of the log.
void MySongsDesk::Say(const std::string& line, bool problem) {
    engine::Log::Info(line);
    if (!status_) return;
    status_->text = line;
    status_->color = problem ? art::palette::kCoral : engine::Color::White();
}

// Brings the three row layers in step with the level count, then sets each row's remove button and
// length. Row r is the same child index in all the layers, so they must hold equally many
// children; the backgrounds are the ones counted. With 10 rows and 12 levels, two rows are added.
void MySongsDesk::ShowRows(bool songsChanged) {
    engine::GameObject* root = content.Get();
    engine::GameObject* backgrounds = root ? root->FindChild("Layers: Backgrounds") : nullptr;
    engine::GameObject* images = root ? root->FindChild("Layers: TopImages") : nullptr;
    engine::GameObject* texts = root ? root->FindChild("Layers: Texts") : nullptr;
    if (!backgrounds || !images || !texts) return;
    const int levels = Floatwell::Menus::LevelCount();
    const int rows = backgrounds->childCount();
    if (rows < levels) AddSongRows(root, levels - rows);
    if (rows > levels) RemoveSongRows(root, rows - levels);
    // Comes after the rows are added or removed, so the selector starts from the final set.
    if (songsChanged && selector) selector->Initialization();

    const ScriptableMusic* music = content::CurrentAudioContent().music.get();
    engine::Ref<MySongsDesk> self = this;
    for (int r = 0; music && r < backgrounds->childCount(); ++r) {
        // A row beyond the last level reads the last song instead of running off the table: with
        // 12 levels, row 12 uses entry 11.
        const MusicInfo& info = music->music[static_cast<size_t>(std::min(r, levels - 1))];
        const bool mine = IsImportedSong(info.id);
        if (engine::GameObject* button = images->GetChild(r)->FindChild("RemoveButton")) {
            button->SetActive(mine);
            auto* b = button->GetComponent<engine::Button>();
            // This runs again over the same buttons. A listener left from the previous pass would
            // make one tap call Remove twice, which would ask and confirm at once.
            b->onClick.RemoveAllListeners();
            const MusicID id = info.id;
            if (mine)
                b->onClick.AddListener([self, id] {
                    if (self) self->Remove(id);
                });
        }
        // Songs that were not imported get an empty length, which also clears what the row showed
        // before.
        if (engine::GameObject* length = texts->GetChild(r)->FindChild("Length Text"))
            length->GetComponent<engine::Text>()->text =
                mine ? MinutesText(MySongSeconds(info.id)) : std::string();
    }
    // An empty "My songs" says how to fill it.
    if (status_ && !Importing() && levels <= CatalogueLevelCount() && status_->text.empty())
        status_->text = kHowToAdd;
}

}  // namespace world
