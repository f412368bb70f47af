#pragma once
// A list of listeners a widget calls (a button's onClick, a slider's onValueChanged).
// Listeners may add or remove listeners while it is being raised; removals take effect at once,
// additions from the next time. A copied widget starts with no listeners: listeners capture the
// objects of the original, not of the copy.

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.id = 0;
        Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++raising_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (listeners_[i].id == 0) continue;
            // Called through a copy: the listener may remove itself while it runs.
            Listener call = listeners_[i].fn;
            call(args...);
        }
        --raising_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> listeners_;
    int lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
