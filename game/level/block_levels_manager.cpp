/*
 * Turns the flying objects chosen for the current level into hidden copies, each with its own
 * timed routine that shows it ahead of the player and later destroys it. Start-up settles where
 * song lengths come from and builds the levels. The list of copies is shared: preparing fills it,
 * each routine removes its own entry, and a reset stops the routines and empties it.
 */
#include "game/level/block_levels_manager.hpp"

#include <cstdio>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace {

// Flying objects appear this far ahead of the player.
constexpr float kFlyingObjectDistanceAhead = 60.f;

// "Flying object NAME shows"/"goes": written while the run plays, so made on the stack.
void LogFlyingObject(const engine::GameObject& flyingObject, const char* what) {
    // Names too long for the 160 bytes are cut off by snprintf, which still ends the text with a
    // zero.
    char line[160];
    const std::string& name = flyingObject.name();
    std::snprintf(line, sizeof line, "Flying object %.*s %s", static_cast<int>(name.size()),
                  name.data(), what);
    engine::Log::Info(line);
}

// A copy without an animator counts as played through at once, so it cannot stay in the scene
// waiting for an animation.
bool PlayedThrough(const engine::GameObject& flyingObject) {
    const auto* animator = flyingObject.GetComponentInChildren<engine::Animator>(true);
    return animator == nullptr || animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.f;
}

}  // namespace

void BlockLevelsManager::AfterManagersInit() {
    // Only one touch is tracked for the whole game.
    if (engine::Runtime::HasCurrent()) engine::Runtime::Current().input().multiTouchEnabled = false;
    // A source set before start-up is kept; otherwise clip lengths are used, with the catalogue's
    // behind them.
    if (!HasSongLengths()) {
        clipLengths_ = std::make_unique<AudioClipSongLengths>(CatalogueSongLengths());
        SetSongLengths(clipLengths_.get());
    }
    BuildBlockLevels();
}

// A kind with no entry in the map keeps a count of 0.
std::array<int, kFlyingObjectTypeCount> BlockLevelsManager::TemplateCounts() const {
    std::array<int, kFlyingObjectTypeCount> counts{};
    for (int k = 0; k < kFlyingObjectTypeCount; ++k) {
        auto it = flyingObjectScriptable.flyingObjectInfo.find(static_cast<FlyingObjectType>(k));
        if (it != flyingObjectScriptable.flyingObjectInfo.end())
            counts[static_cast<size_t>(k)] = static_cast<int>(it->second.templates.size());
    }
    return counts;
}

void BlockLevelsManager::PrepareFlyingObjects() {
    for (const FlyingObjectSpawnOrder& order : ChooseFlyingObjects(TemplateCounts())) {
        // A negative index means no template to pick; it must be caught before the cast to size_t
        // below.
        if (order.templateIndex < 0) {
            engine::Log::Error("Error: no flying object templates of kind " +
                               std::string(EnumName(order.kind)));
            continue;
        }
        const engine::GameObject* original =
            flyingObjectScriptable.flyingObjectInfo.at(order.kind)
                .templates[static_cast<size_t>(order.templateIndex)]
                .Get();
        if (original == nullptr) {
            engine::Log::Error("Error: a flying object template of kind " +
                               std::string(EnumName(order.kind)) + " is gone");
            continue;
        }
        engine::GameObject* copy = engine::Instantiate(*original, &gameObject());
        copy->SetActive(false);
        // Listed before its routine starts, so a reset can destroy it even while it is still
        // waiting.
        flyingObjectCopies_.emplace_back(copy);
        StartRoutine(SpawnFlyingObject(copy, order.delaySeconds));
    }
}

engine::Routine BlockLevelsManager::SpawnFlyingObject(engine::Ref<engine::GameObject> _flyingObject,
                                                      float _delay) {
    // Without a player there is nowhere to show it; an unused copy is not kept for ever.
    if (!Environment().HasPlayer()) {
        DestroyCopy(_flyingObject);
        co_return;
    }
    co_await engine::Seconds{_delay};
    // The copy may have been destroyed during the delay.
    if (!_flyingObject) co_return;
    // The run may have been left while it waited: shown now it would fly over another screen.
    if (!Environment().HasPlayer()) {
        DestroyCopy(_flyingObject);
        co_return;
    }
    // The position is read after the delay: a player at z 100 then gets the object at z 160.
    _flyingObject->transform().SetPosition(Environment().PlayerPosition() +
                                           glm::vec3(0.f, 0.f, kFlyingObjectDistanceAhead));
    _flyingObject->SetActive(true);
    LogFlyingObject(*_flyingObject, "shows");
    co_await engine::Until{
        [_flyingObject] { return !_flyingObject || PlayedThrough(*_flyingObject); }};
    if (_flyingObject) LogFlyingObject(*_flyingObject, "goes");
    DestroyCopy(_flyingObject);
}

void BlockLevelsManager::DestroyCopy(engine::Ref<engine::GameObject>& copy) {
    if (copy) engine::Destroy(copy.Get());
    // Also sweeps out entries whose objects are already gone.
    std::erase_if(flyingObjectCopies_,
                  [&](const engine::Ref<engine::GameObject>& c) { return !c || c == copy; });
}

void BlockLevelsManager::ResetRunState() {
    BlockLevelsLogic::ResetRunState();
    // Stopped first, so no routine resumes for a copy destroyed below.
    StopAllRoutines();
    for (auto& copy : flyingObjectCopies_)
        if (copy) engine::Destroy(copy.Get());
    flyingObjectCopies_.clear();
}
