#pragma once
// The block levels manager: the component that carries the run state of BlockLevelsLogic for the
// whole app, builds the block levels at start-up and releases the flying objects of a run.

#include <memory>
#include <string_view>

#include "engine/core/routine.hpp"
#include "game/core/initializable.hpp"
#include "game/level/audio_song_lengths.hpp"
#include "game/level/block_levels_logic.hpp"
#include "game/level/flying_object_info.hpp"

class BlockLevelsManager : public Floatwell::Utils::InitializableSingleton<BlockLevelsManager>,
                           public BlockLevelsLogic {
public:
    static constexpr std::string_view kTypeName = "BlockLevelsManager";

    // Authored.
    FlyingObjectScriptableInfo flyingObjectScriptable;

    void AfterManagersInit() override;

    // Schedules the current level's flying objects over the run's estimated time.
    void PrepareFlyingObjects();
    // Shows one flying object ahead of the player after `_delay` seconds of game time and
    // removes it once its animation has played through.
    engine::Routine SpawnFlyingObject(engine::Ref<engine::GameObject> _flyingObject, float _delay);

    // Also cancels pending flying objects and removes their copies.
    void ResetRunState() override;

private:
    std::array<int, kFlyingObjectTypeCount> TemplateCounts() const;
    void DestroyCopy(engine::Ref<engine::GameObject>& copy);

    // The loaded clips' lengths, with the catalogue's as the fallback.
    std::unique_ptr<AudioClipSongLengths> clipLengths_;
    // Copies made for the current run and not yet removed; a cancelled run leaves none behind.
    std::vector<engine::Ref<engine::GameObject>> flyingObjectCopies_;
};
