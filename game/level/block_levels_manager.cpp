#include "game/level/block_levels_manager.hpp"

#include <cstdio>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace {

// Flying objects appear this far ahead of the player.
constexpr float kOvniDistanceAhead = 60.f;

// "Flying object NAME shows"/"goes": written while the run plays, so made on the stack.
void LogOvni(const engine::GameObject& ovni, const char* what) {
    char line[160];
    const std::string& name = ovni.name();
    std::snprintf(line, sizeof line, "Flying object %.*s %s", static_cast<int>(name.size()),
                  name.data(), what);
    engine::Log::Info(line);
}

bool PlayedThrough(const engine::GameObject& ovni) {
    const auto* animator = ovni.GetComponentInChildren<engine::Animator>(true);
    return animator == nullptr || animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.f;
}

}  // namespace

void BlockLevelsManager::AfterManagersInit() {
    // Only one touch is tracked for the whole game.
    if (engine::Runtime::HasCurrent()) engine::Runtime::Current().input().multiTouchEnabled = false;
    if (!HasSongLengths()) {
        clipLengths_ = std::make_unique<AudioClipSongLengths>(CatalogueSongLengths());
        SetSongLengths(clipLengths_.get());
    }
    BuildBlockLevels();
}

std::array<int, kOvniTypeCount> BlockLevelsManager::TemplateCounts() const {
    std::array<int, kOvniTypeCount> counts{};
    for (int k = 0; k < kOvniTypeCount; ++k) {
        auto it = ovniScriptable.ovniInfo.find(static_cast<OvniType>(k));
        if (it != ovniScriptable.ovniInfo.end())
            counts[static_cast<size_t>(k)] = static_cast<int>(it->second.templates.size());
    }
    return counts;
}

void BlockLevelsManager::PrepareOvnis() {
    for (const OvniSpawnOrder& order : ChooseOvnis(TemplateCounts())) {
        if (order.templateIndex < 0) {
            engine::Log::Error("Error: no flying object templates of kind " +
                               std::string(EnumName(order.kind)));
            continue;
        }
        const engine::GameObject* original =
            ovniScriptable.ovniInfo.at(order.kind)
                .templates[static_cast<size_t>(order.templateIndex)]
                .Get();
        if (original == nullptr) {
            engine::Log::Error("Error: a flying object template of kind " +
                               std::string(EnumName(order.kind)) + " is gone");
            continue;
        }
        engine::GameObject* copy = engine::Instantiate(*original, &gameObject());
        copy->SetActive(false);
        ovniCopies_.emplace_back(copy);
        StartRoutine(SpawnOvni(copy, order.delaySeconds));
    }
}

engine::Routine BlockLevelsManager::SpawnOvni(engine::Ref<engine::GameObject> _ovni, float _delay) {
    // Without a player there is nowhere to show it; an unused copy is not kept for ever.
    if (!Environment().HasPlayer()) {
        DestroyCopy(_ovni);
        co_return;
    }
    co_await engine::Seconds{_delay};
    if (!_ovni) co_return;
    // The run may have been left while it waited: shown now it would fly over another screen.
    if (!Environment().HasPlayer()) {
        DestroyCopy(_ovni);
        co_return;
    }
    _ovni->transform().SetPosition(Environment().PlayerPosition() +
                                   glm::vec3(0.f, 0.f, kOvniDistanceAhead));
    _ovni->SetActive(true);
    LogOvni(*_ovni, "shows");
    co_await engine::Until{[_ovni] { return !_ovni || PlayedThrough(*_ovni); }};
    if (_ovni) LogOvni(*_ovni, "goes");
    DestroyCopy(_ovni);
}

void BlockLevelsManager::DestroyCopy(engine::Ref<engine::GameObject>& copy) {
    if (copy) engine::Destroy(copy.Get());
    std::erase_if(ovniCopies_,
                  [&](const engine::Ref<engine::GameObject>& c) { return !c || c == copy; });
}

void BlockLevelsManager::ResetRunState() {
    BlockLevelsLogic::ResetRunState();
    StopAllRoutines();
    for (auto& copy : ovniCopies_)
        if (copy) engine::Destroy(copy.Get());
    ovniCopies_.clear();
}
