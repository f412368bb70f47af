/*
 * Turns the events queued by the host into the state that game code polls. Nothing queued shows
 * until BeginFrame, which first wipes the one-frame results, then swaps the queue in and applies
 * it in arrival order. Held keys, the held pointer and live touches carry over between frames,
 * while presses, releases, typed text and dropped files last one frame.
 */
#include "engine/core/input.hpp"

#include <algorithm>

namespace engine {

namespace {
bool Has(const std::vector<std::string>& v, const std::string& k) {
    return std::find(v.begin(), v.end(), k) != v.end();
}
void Remove(std::vector<std::string>& v, const std::string& k) {
    v.erase(std::remove(v.begin(), v.end(), k), v.end());
}
}  // namespace

void InputState::BeginFrame() {
    pressedThisFrame_ = releasedThisFrame_ = false;
    keysDown_.clear();
    keysUp_.clear();
    typed_.clear();
    dropped_.clear();
    // Touches that ended last frame are gone; the rest stand still until an event moves them.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        // Moves add to the delta, so it has to start each frame at zero.
        t.deltaPosition = {0, 0};
    }

    // Swapping lets the two buffers trade places and keep their capacity. The clear then drops the
    // previous frame's events, and frameEvents_ stays readable until the next call.
    frameEvents_.swap(queued_);
    queued_.clear();
    for (const InputEvent& e : frameEvents_) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                pointer_ = e.position;
                // A second down while held is no new press. A down and an up in one batch set both
                // flags and leave held_ false, so a quick click is still seen.
                if (!held_) pressedThisFrame_ = true;
                held_ = true;
                break;
            case InputEvent::Kind::PointerMove: pointer_ = e.position; break;
            case InputEvent::Kind::PointerUp:
                pointer_ = e.position;
                if (held_) releasedThisFrame_ = true;
                held_ = false;
                break;
            case InputEvent::Kind::TouchDown:
            case InputEvent::Kind::TouchMove:
            case InputEvent::Kind::TouchUp: {
                auto it = std::find_if(touches_.begin(), touches_.end(),
                                       [&](const Touch& t) { return t.fingerId == e.id; });
                if (e.kind == InputEvent::Kind::TouchDown) {
                    // A finger refused here gets no entry, so its later moves and its up find
                    // nothing and are ignored.
                    if (!multiTouchEnabled && !touches_.empty() && it == touches_.end()) break;
                    if (it == touches_.end()) {
                        touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});
                    }
                } else if (it != touches_.end()) {
                    // Summed before position is overwritten: moves from x 10 to 14 to 20 in one
                    // frame give a delta of 4 + 6 = 10.
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    if (e.kind == InputEvent::Kind::TouchUp) {
                        it->phase = TouchPhase::Ended;
                    } else if (it->phase != TouchPhase::Began) {
                        // A finger that landed this frame keeps Began even if it has already
                        // moved.
                        it->phase = TouchPhase::Moved;
                    }
                }
                break;
            }
            case InputEvent::Kind::KeyDown:
                // Key repeats arrive as more downs; only the first one counts until the key is
                // released.
                if (!Has(keysHeld_, e.key)) {
                    keysHeld_.push_back(e.key);
                    keysDown_.push_back(e.key);
                }
                break;
            case InputEvent::Kind::KeyUp:
                if (Has(keysHeld_, e.key)) {
                    Remove(keysHeld_, e.key);
                    keysUp_.push_back(e.key);
                }
                break;
            case InputEvent::Kind::Text:
                typed_ += e.key;
                break;
            case InputEvent::Kind::FileDrop:
                dropped_.push_back(e.key);
                break;
        }
    }
}

bool InputState::GetKeyDown(const std::string& key) const { return Has(keysDown_, key); }
bool InputState::GetKey(const std::string& key) const { return Has(keysHeld_, key); }
bool InputState::GetKeyUp(const std::string& key) const { return Has(keysUp_, key); }

}  // namespace engine
