/*
 * Builds the rows of the song list from widgets that already exist and takes each tap to a level
 * start, a coin purchase or a rewarded video. Awake runs Initialization, which matches up the
 * children of the three layer groups and hands each set to a SongSlot; the slot finds its widgets,
 * shows its locked or owned look and registers a tap listener. That listener calls
 * BuyOrSelectSong, which goes to PlayLevel for an owned level, or to the slot's Unlock once coins
 * or a video have paid for it. The rows share the cached widget positions and the
 * isPlayingAnimation flag.
 */
#include "game/ui/song_selector.hpp"

#include <algorithm>

#include "engine/core/enum_names.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/content/audio_content.hpp"
#include "game/core/save_data_manager.hpp"
#include "game/core/song_identity.hpp"
#include "game/core/wallet.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/scenes/scenes_transitions_manager.hpp"
#include "game/scenes/short_tween.hpp"
#include "game/services/ads_manager.hpp"
#include "game/ui/level_choice.hpp"
#include "game/ui/main_menu.hpp"

namespace Floatwell::Menus {

namespace {

constexpr const char* kBackgrounds = "Layers: Backgrounds";
constexpr const char* kTopImages = "Layers: TopImages";
constexpr const char* kTexts = "Layers: Texts";

// SetActive is called only when the state really changes, and a null object is skipped.
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}
void SetShown(engine::Component* c, bool shown) {
    if (c && c->gameObject().activeSelf() != shown) c->gameObject().SetActive(shown);
}

// The child of `parent` named `name`, its position cached in `cache` for the rows after.
engine::GameObject* Widget(engine::Transform* parent, const char* name, int& cache) {
    if (!parent) return nullptr;
    engine::GameObject& owner = parent->gameObject();
    // A cached position is used without comparing the name, so every row must keep its children in
    // the same order. A position beyond this row's children falls back to the lookup by name.
    if (cache >= 0 && cache < owner.childCount()) return owner.GetChild(cache);
    engine::GameObject* found = owner.FindChild(name);
    if (!found) {
        engine::Log::Error(std::string("Error: the song row ") + owner.name() + " has no \"" +
                           name + "\"");
        // The cache is left as it was, so the next row searches by name again and logs its own
        // error.
        return nullptr;
    }
    cache = found->GetSiblingIndex();
    return found;
}

// The block level at this index decides the difficulty; the song's own value serves only when
// there is no manager, the index is past its list or the entry is null. The index must not be
// negative.
BlockDifficulty LevelDifficulty(int index, const MusicInfo& song) {
    if (auto* levels = BlockLevelsManager::Instance();
        levels && index < static_cast<int>(levels->blockLevels.size()) &&
        levels->blockLevels[static_cast<size_t>(index)]) {
        return levels->blockLevels[static_cast<size_t>(index)]->blockDifficulty;
    }
    return song.difficulty;
}

}  // namespace

// --- SongSlot ----------------------------------------------------------------------------------

void SongSlot::ResetIndexes() {
    songTitleIndex = recordIndex = priceIndex = videoRewardIndex = playImageIndex = buttonIndex =
        coinImageIndex = difficultyIconIndex = iconSongIndex = -1;
}

// When GetIndexes fails the row stays in the list but inert: no tap listener, not unlocked, price
// 0. GetIndexes also fails on a null images or texts transform, so the code after it may
// dereference both. The index must be valid for the song list, which Initialization ensures by
// clamping.
SongSlot::SongSlot(SongSelector* _songSelector, engine::Transform* _backgroundTr,
                   engine::Transform* _imagesTr, engine::Transform* _textTr, MusicID _musicID,
                   int _index)
    : index(_index), songSelector(_songSelector), musicID(_musicID) {
    if (_backgroundTr) background = &_backgroundTr->gameObject();
    if (!GetIndexes(_imagesTr, _textTr)) return;
    const MusicInfo& song = songSelector->Songs()->music[static_cast<size_t>(index)];

    unlocked = SaveDataManager::IsLevelPurchased(index);
    if (unlocked) {
        // For a level already owned this also plays the unlock animation and writes the purchased
        // flag again, so building the list animates every owned row.
        Unlock();
    } else {
        songIcon->sprite = songSelector->lockedIcon;
        button->GetComponent<engine::Image>()->sprite = songSelector->orangeButtonSprite;
        SetUnlockeableBy(song.unlockedByVR ? UnlockType::VIDEO_REWARD : UnlockType::MONEY,
                         song.price);
    }

    difficulty = LevelDifficulty(index, song);

    if (background) background->SetName("Song_Background: " + song.songName);
    _imagesTr->gameObject().SetName("Song_Images: " + song.songName);
    _textTr->gameObject().SetName("Song_Text: " + song.songName);
    SetName(song.songName);

    switch (difficulty) {
        case BlockDifficulty::EASY:
            difficultyIcon->sprite = songSelector->easyDifficultyIcon;
            break;
        case BlockDifficulty::MEDIUM:
            difficultyIcon->sprite = songSelector->mediumDifficultyIcon;
            break;
        // Any value other than EASY and MEDIUM gets the hard icon.
        default:
            difficultyIcon->sprite = songSelector->hardDifficultyIcon;
            break;
    }
    // The badge's word, where the row layout has one.
    if (engine::GameObject* word = _textTr->gameObject().FindChild("Difficulty Text"))
        if (auto* text = word->GetComponent<engine::Text>())
            text->text = std::string(EnumName(difficulty));

    price = song.price;
    SetScore(SaveDataManager::GetLevelScore(index));

    SongSelector* owner = songSelector;
    const MusicID id = musicID;
    const int row = index;
    // The listener holds a raw pointer to this row, which is why the destructor has to remove it.
    // The song is looked up again at each tap and checked against the list's current size, so no
    // reference into the list is kept between taps.
    tapListener_ = button->onClick.AddListener([owner, id, this, row] {
        const ScriptableMusic* songs = owner->Songs();
        if (!songs || row >= static_cast<int>(songs->music.size())) return;
        owner->BuyOrSelectSong(id, this, songs->music[static_cast<size_t>(row)]);
    });
}

SongSlot::~SongSlot() {
    // The widgets may outlive the row (a rebuilt list reuses them): they must not call it.
    if (button && tapListener_) button->onClick.RemoveListener(tapListener_);
    if (vrListener_) AdsManager::onVRLoaded.RemoveListener(vrListener_);
    // Killing the sequence runs its settle handler, which leaves reused widgets at full size
    // instead of partway through the animation.
    if (unlockSequence_ && unlockSequence_->IsActive()) unlockSequence_->Kill(false);
}

// All widgets are looked up before the result is tested, so one pass logs every missing child and
// not just the first. The button must carry an Image as well, because the constructor and Unlock
// change its sprite without a check.
bool SongSlot::GetIndexes(engine::Transform* _imagesTr, engine::Transform* _textTr) {
    auto text = [](engine::GameObject* o) { return o ? o->GetComponent<engine::Text>() : nullptr; };
    auto image = [](engine::GameObject* o) {
        return o ? o->GetComponent<engine::Image>() : nullptr;
    };
    songTitle = text(Widget(_textTr, "SongTitle", songTitleIndex));
    record = text(Widget(_textTr, "Record Text", recordIndex));
    priceText = text(Widget(_textTr, "Price Text", priceIndex));
    videoRewardImage = Widget(_imagesTr, "Video Image", videoRewardIndex);
    playImage = Widget(_imagesTr, "Play Image", playImageIndex);
    engine::GameObject* b = Widget(_imagesTr, "Button", buttonIndex);
    button = b ? b->GetComponent<engine::Button>() : nullptr;
    coinImage = Widget(_imagesTr, "CoinImage", coinImageIndex);
    songIcon = image(Widget(_imagesTr, "Icon_song", iconSongIndex));
    difficultyIcon = image(Widget(_imagesTr, "Difficulty", difficultyIconIndex));
    return songTitle && record && priceText && videoRewardImage && playImage && button &&
           button->GetComponent<engine::Image>() && coinImage && songIcon && difficultyIcon;
}

// Switches a locked row between its two looks. The price is used only for MONEY; a VIDEO_REWARD
// row hides the price text and the coin.
void SongSlot::SetUnlockeableBy(UnlockType _unlockType, int _price) {
    unlockType = _unlockType;
    if (_unlockType == UnlockType::VIDEO_REWARD) {
        SetShown(videoRewardImage, true);
        SetShown(priceText.Get(), false);
        SetShown(playImage, false);
        SetShown(coinImage, false);
        // Without an ad manager there is no video to offer (and nothing worth an error per row).
        if (button)
            button->interactable = AdsManager::GetInstance() && AdsManager::IsVideoRewardLoaded();
        // Registers at most once per row, however often this is called. The listener captures a
        // Ref to the button and not the row, and tests it before use.
        if (!vrListener_) {
            engine::Ref<engine::Button> b = button;
            vrListener_ = AdsManager::onVRLoaded.AddListener([b] {
                if (b) b->interactable = true;
            });
        }
        return;
    }
    SetShown(videoRewardImage, false);
    SetShown(playImage, false);
    SetShown(priceText.Get(), true);
    SetShown(coinImage, true);
    if (priceText) priceText->text = std::to_string(_price);  // "{0}"
}

void SongSlot::SetScore(int _score) {
    if (record) record->text = std::to_string(_score);
}

void SongSlot::SetName(const std::string& _name) {
    if (songTitle) songTitle->text = _name;
}

// Makes the row owned, in the save data and on screen. It is reached from the constructor for
// owned levels, from the video callback and after a coin purchase; for the video it is what
// records the level as purchased.
void SongSlot::Unlock() {
    SongSelector::isPlayingAnimation = true;
    SetShown(videoRewardImage, false);
    SetShown(priceText.Get(), false);
    SetShown(coinImage, false);
    SetShown(playImage, true);
    // An owned row no longer waits for videos.
    if (vrListener_) AdsManager::onVRLoaded.RemoveListener(vrListener_);
    // Zero means no listener, so the destructor will not try to remove it a second time.
    vrListener_ = 0;
    if (button) button->interactable = true;
    unlocked = true;
    SaveDataManager::SetLevelPurchased(index, true);

    engine::Transform* buttonTr = button ? &button->gameObject().transform() : nullptr;
    engine::Transform* playTr = playImage ? &playImage->transform() : nullptr;
    engine::Transform* iconTr = songIcon ? &songIcon->gameObject().transform() : nullptr;
    if (buttonTr && playTr && iconTr) {
        if (unlockSequence_ && unlockSequence_->IsActive()) unlockSequence_->Kill(false);
        auto sequence = engine::tween::Sequence();
        engine::Ref<engine::GameObject> bo = &buttonTr->gameObject(), po = &playTr->gameObject(),
                                        io = &iconTr->gameObject();
        // The starting pose is set when the sequence starts, not here. The Refs are tested at each
        // use because the widgets may be destroyed while the animation is pending.
        sequence->OnStart([bo, po, io] {
            if (bo) bo->transform().SetLocalScale(glm::vec3(0.f));
            if (po) po->transform().SetLocalScale(glm::vec3(0.f));
            if (io) {
                io->transform().SetLocalScale(glm::vec3(0.f));
                io->transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
            }
        });
        // All four tweens are inserted at time 0 and run side by side. The scales take 1 second
        // and the icon's turn from 45 degrees back to 0 takes 1.5, so the turn sets the length of
        // the sequence.
        sequence->Insert(0.f, engine::tween::Scale(*buttonTr, glm::vec3(1.f), 1.f));
        sequence->Insert(0.f, engine::tween::Scale(*playTr, glm::vec3(1.f), 1.f));
        sequence->Insert(0.f, engine::tween::LocalRotate(*iconTr, glm::vec3(0.f), 1.5f));
        sequence->Insert(0.f, engine::tween::Scale(*iconTr, glm::vec3(1.f), 1.f));
        sequence->SetEase(engine::Ease::OutBack);
        // Serves both completion and kill, so an animation cut short still ends at full size with
        // the icon upright.
        auto settle = [bo, po, io] {
            if (bo) bo->transform().SetLocalScale(glm::vec3(1.f));
            if (po) po->transform().SetLocalScale(glm::vec3(1.f));
            if (io) {
                io->transform().SetLocalScale(glm::vec3(1.f));
                io->transform().SetLocalEulerAngles(glm::vec3(0.f));
            }
            SongSelector::isPlayingAnimation = false;
        };
        sequence->OnComplete(settle);
        sequence->OnKill(settle);
        unlockSequence_ = sequence;
    } else {
        SongSelector::isPlayingAnimation = false;
    }

    // The sprites change outside the animation block, so the row looks owned even when a widget
    // needed for the tweens is missing.
    if (songIcon && songSelector) songIcon->sprite = songSelector->unlockedIcon;
    if (button && songSelector)
        button->GetComponent<engine::Image>()->sprite = songSelector->greenButtonSprite;
}

void SongSlot::FinishUnlockAnimation() {
    // Kill is asked not to complete the tweens; the final pose comes from the settle handler that
    // Unlock registered for OnKill.
    if (unlockSequence_ && unlockSequence_->IsActive()) unlockSequence_->Kill(false);
}

// --- SongSelector ------------------------------------------------------------------------------

const ScriptableMusic* SongSelector::Songs() const {
    // The selector's own list wins, then the audio manager's, then the current audio content's.
    // The result can be null, so callers that may run without a list test it.
    if (musicInfo) return musicInfo.get();
    if (auto* audio = AudioManager::Instance(); audio && audio->musicAsset)
        return audio->musicAsset.get();
    return content::CurrentAudioContent().music.get();
}

std::string SongSelector::PurchaseReason(MusicID id, BlockDifficulty difficulty) {
    return "BUY LEVEL " + SongName(id) + " WITH DIFFICULTY " + std::string(EnumName(difficulty));
}

void SongSelector::Awake() {
    // Lets the static PlayRow find this list.
    current_ = this;
    Initialization();
}

bool SongSelector::PlayRow(int row) {
    SongSelector* selector = current_.Get();
    if (!selector || row < 0 || row >= static_cast<int>(selector->songSlotList.size()))
        return false;
    SongSlot* slot = selector->songSlotList[static_cast<size_t>(row)].get();
    selector->PlayLevel(slot);
    // This is the flag and not the outcome of this one call: it is also true when an earlier start
    // is already under way, and false when ChooseLevel refuses.
    return selector->levelStartInProgress;
}

void SongSelector::OnDestroy() {
    // Destroying the slots removes their listeners and kills their sequences. The flag is static
    // and would outlive this object, so it is reset afterwards.
    songSlotList.clear();
    isPlayingAnimation = false;
}

void SongSelector::Initialization() {
    // The old rows go first: their destructors take their listeners off the widgets the new rows
    // are about to reuse. The cached positions are then dropped, since they belong to the previous
    // layout.
    songSlotList.clear();
    SongSlot::ResetIndexes();
    const ScriptableMusic* songs = Songs();
    if (!trContent || !songs || songs->music.empty()) {
        engine::Log::Error("Error: the song list has nothing to show");
        return;
    }
    engine::GameObject& content = *trContent;
    engine::GameObject* backgrounds = content.FindChild(kBackgrounds);
    engine::GameObject* images = content.FindChild(kTopImages);
    engine::GameObject* texts = content.FindChild(kTexts);
    if (!backgrounds || !images || !texts) {
        engine::Log::Error(
            "Error: the song list needs the groups \"Layers: Backgrounds\", \"Layers: TopImages\" "
            "and \"Layers: Texts\"");
        return;
    }
    const int rows = backgrounds->childCount();
    if (images->childCount() < rows || texts->childCount() < rows) {
        engine::Log::Error("Error: the song list's layer groups hold different numbers of rows");
        return;
    }
    songSlotList.reserve(static_cast<size_t>(rows));
    const int last = static_cast<int>(songs->music.size()) - 1;
    for (int r = 0; r < rows; ++r) {
        // Rows beyond the last song repeat it: with 10 songs and 12 rows, last is 9 and rows 9, 10
        // and 11 all get index 9. A slot's index can therefore differ from its position in
        // songSlotList.
        const int i = std::clamp(r, 0, last);
        songSlotList.push_back(std::make_unique<SongSlot>(
            this, &backgrounds->GetChild(r)->transform(), &images->GetChild(r)->transform(),
            &texts->GetChild(r)->transform(), songs->music[static_cast<size_t>(i)].id, i));
    }
}

void SongSelector::BuyOrSelectSong(MusicID _musicID, SongSlot* _songSlot,
                                   const MusicInfo& _musicInfo) {
    if (!_songSlot) return;
    AudioManager::PlaySound(SoundID::UI_CLICK, false);
    // Ownership is read from the save data, not from the slot's unlocked field.
    if (SaveDataManager::IsLevelPurchased(_songSlot->index)) {
        PlayLevel(_songSlot);
        return;
    }
    if (_musicInfo.unlockedByVR) {
        if (_songSlot->button) _songSlot->button->interactable = false;
        // The row may be gone (the menu left) by the time the video closes.
        engine::Ref<SongSelector> self = this;
        // The position in the list is searched for because slot->index may be shared by several
        // rows. If the slot is not found, row equals the list's size and the callback's range test
        // drops it.
        const int row =
            static_cast<int>(std::find_if(songSlotList.begin(), songSlotList.end(),
                                          [&](const auto& s) { return s.get() == _songSlot; }) -
                             songSlotList.begin());
        AdsManager::ShowVideoReward([self, row] {
            if (!self || row >= static_cast<int>(self->songSlotList.size())) return;
            self->songSlotList[static_cast<size_t>(row)]->Unlock();
        });
        return;
    }
    // Read before spending, so the menu can count from the old balance to the new one: a price of
    // 200 taken from 500 gives CoinsAnimation(500, 300).
    const int have = SaveDataManager::GetData(INT_Data::COINS);
    // The purchased flag travels in the same batch as the payment. When Spend returns false the
    // row stays locked and no animation plays.
    if (!Floatwell::Core::Wallet::Spend(_songSlot->price,
                                        PurchaseReason(_musicID, _songSlot->difficulty),
                                        SaveBatch().SetLevelPurchased(_songSlot->index, true)))
        return;
    if (mainMenu) mainMenu->CoinsAnimation(have, SaveDataManager::GetData(INT_Data::COINS));
    // The unlock writes the level's flag once more; the purchase has committed it already.
    _songSlot->Unlock();
}

// Ownership is not checked here; BuyOrSelectSong does that before calling, while PlayRow skips it
// on purpose. Once ChooseLevel accepts, levelStartInProgress turns further calls away, and no
// method of this class sets it back.
void SongSelector::PlayLevel(SongSlot* _songSlot) {
    if (levelStartInProgress || !_songSlot) return;
    // Unlock animations still running end in their final state.
    if (isPlayingAnimation)
        for (auto& slot : songSlotList) slot->FinishUnlockAnimation();
    // This empties the event for every subscriber, not only for the rows of this list.
    AdsManager::onVRLoaded.RemoveAllListeners();
    // The wait and the load are the level choice's: it records the level, the song and its
    // difficulty, and refuses while another start or a scene load is under way.
    if (ChooseLevel(_songSlot->index)) levelStartInProgress = true;
}

}  // namespace Floatwell::Menus
