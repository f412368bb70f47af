#pragma once
// The song list of the main menu: one row per level (a song at one difficulty), each locked
// behind coins or a rewarded video until owned, then played by a tap. A row's widgets live in
// three layer groups (backgrounds, top images, texts) so the list draws in three batches.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tween.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/sprite.hpp"
#include "game/audio/audio_assets.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Floatwell::Menus {

class MainMenu;
class SongSelector;

class SongSlot {
public:
    enum class UnlockType { MONEY = 0, VIDEO_REWARD = 1 };

    // Positions of the row's widgets among their siblings: every row shares one layout, so the
    // names are looked up for the first row only.
    static inline int songTitleIndex = -1, recordIndex = -1, priceIndex = -1, videoRewardIndex = -1,
                      playImageIndex = -1, buttonIndex = -1, coinImageIndex = -1,
                      difficultyIconIndex = -1, iconSongIndex = -1;
    static void ResetIndexes();

    SongSlot(SongSelector* _songSelector, engine::Transform* _backgroundTr,
             engine::Transform* _imagesTr, engine::Transform* _textTr, MusicID _musicID,
             int _index);
    ~SongSlot();
    SongSlot(const SongSlot&) = delete;
    SongSlot& operator=(const SongSlot&) = delete;

    void Unlock();
    void SetUnlockeableBy(UnlockType _unlockType, int _price);
    void SetScore(int _score);
    void SetName(const std::string& _name);
    // False when a widget of the row layout is missing (an error line names it).
    bool GetIndexes(engine::Transform* _imagesTr, engine::Transform* _textTr);
    // Ends a running unlock animation in its final state.
    void FinishUnlockAnimation();

    int index = 0;
    SongSelector* songSelector = nullptr;
    MusicID musicID = MusicID::SUNNY_SPLASH;
    UnlockType unlockType = UnlockType::MONEY;
    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::Text> songTitle, record, priceText;
    engine::Ref<engine::GameObject> videoRewardImage, playImage, coinImage;
    engine::Ref<engine::Image> songIcon, difficultyIcon;
    engine::Ref<engine::Button> button;
    bool unlocked = false;
    int price = 0;
    BlockDifficulty difficulty = BlockDifficulty::EASY;

private:
    int vrListener_ = 0;
    int tapListener_ = 0;
    engine::SequencePtr unlockSequence_;
};

class SongSelector : public engine::Component {
public:
    static inline bool isPlayingAnimation = false;
    static constexpr float kPlayDelaySeconds = 0.3f;

    // The list's content object (its transform holds the layer groups).
    engine::Ref<engine::GameObject> trContent;
    std::shared_ptr<ScriptableMusic> musicInfo;  // null: the running game's song list
    engine::Ref<MainMenu> mainMenu;
    engine::SpritePtr unlockedIcon, lockedIcon;
    engine::SpritePtr greenButtonSprite, orangeButtonSprite;
    engine::SpritePtr easyDifficultyIcon, mediumDifficultyIcon, hardDifficultyIcon;
    bool levelStartInProgress = false;
    std::vector<std::unique_ptr<SongSlot>> songSlotList;

    void Awake() override;
    void OnDestroy() override;

    void Initialization();
    void BuyOrSelectSong(MusicID _musicID, SongSlot* _songSlot, const MusicInfo& _musicInfo);
    void PlayLevel(SongSlot* _songSlot);

    // Starts row `row`'s level through PlayLevel, owned or not (what `--level` asks for); false,
    // with nothing started, when no list exists or it has no such row.
    static bool PlayRow(int row);

    const ScriptableMusic* Songs() const;
    // The text under which a purchase is reported ("BUY LEVEL SUNNY_SPLASH WITH DIFFICULTY EASY").
    static std::string PurchaseReason(MusicID id, BlockDifficulty difficulty);

private:
    static inline engine::Ref<SongSelector> current_;
};

}  // namespace Floatwell::Menus
