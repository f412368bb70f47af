#include "game/player/dragging.hpp"

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/event_system.hpp"
#include "game/audio/audio_manager.hpp"
#include "game/core/player_settings.hpp"
#include "game/core/run_owner.hpp"
#include "game/level/block_levels_manager.hpp"
#include "game/player/camera_controller.hpp"
#include "game/player/player_controller.hpp"

namespace {
// Below this squared distance in pixels the pointer counts as still.
constexpr float kStillPointer = 1e-10f;

void PlayLevelSong() {
    auto* audio = AudioManager::Instance();
    auto* levels = BlockLevelsManager::Instance();
    if (!audio || !audio->musicAsset || !levels) return;
    const auto& catalogue = audio->musicAsset->music;
    const int index = levels->currentLevelIndex;
    if (index < 0 || index >= static_cast<int>(catalogue.size())) {
        engine::Log::Error("Dragging: no song for level index " + std::to_string(index));
        return;
    }
    // The song starts ahead of the run by what the sound takes to reach the ear, so whatever
    // beat a coin is laid on is heard as the player crosses it.
    AudioManager::PlayMusic(catalogue[index].id, true, PlayerSettings::SongLeadSeconds());
}
}  // namespace

void Dragging::Awake() {
    PlayerController::SendRunEvent("START_LEVEL");
}

void Dragging::Update() {
    if (draggingPhaseCompleted) return;
    const glm::vec2 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        previousMousePos = nextMousePos = pointer;
        pressBeganOnWidget = engine::ui::IsPointerOverWidget();
    } else if (engine::Input::GetMouseButton(0) && !pressBeganOnWidget) {
        previousMousePos = nextMousePos;
        nextMousePos = pointer;
        PlayerController* player = run_().player.Get();
        const glm::vec2 moved = nextMousePos - previousMousePos;
        if (player && !player->CanMove() && glm::dot(moved, moved) >= kStillPointer) {
            draggingTime += engine::Time::deltaTime();
            if (draggingTime > draggingTimeToStart) {
                draggingPhaseCompleted = true;
                player->StartRoutine(TimeToStartMove(timeToWaitToMove));
            }
        }
    }
    // Lifting the finger before the quarter second starts the drag over.
    if (engine::Input::GetMouseButtonUp(0) && !draggingPhaseCompleted &&
        draggingTime < draggingTimeToStart)
        draggingTime = 0;
}

engine::Routine Dragging::TimeToStartMove(float timeToWaitToMove) {
    AudioManager::PlaySound(SoundID::UI_COUNTDOWN, false);
    Floatwell::Core::RunContext& run = Floatwell::Core::CurrentRun();
    if (PlayerController* player = run.player.Get()) player->BeginCountdown();
    co_await engine::Seconds{timeToWaitToMove};
    if (PlayerController* player = run.player.Get()) player->StartMoving();
    if (CameraController* camera = run.camera.Get()) camera->ReturnToOriginalRotation();
    PlayLevelSong();
    // The flying objects are timed against the run's estimated length from here, where the
    // player starts moving and the song plays.
    if (auto* levels = BlockLevelsManager::Instance()) levels->PrepareFlyingObjects();
}
