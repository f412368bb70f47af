#pragma once
// The enabled components of one kind, in the order they were enabled: what the renderer walks
// each frame instead of the whole scene. Components join in OnEnable and leave in OnDisable (and
// in their destructor, should they die without being disabled).

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) {
        Remove(item);
        auto& v = Items();
        // Room for every component of a kind in a run, so enabling one does not grow the list.
        if (v.capacity() == 0) v.reserve(256);
        v.push_back(item);
    }
    static void Remove(T* item) {
        auto& v = Items();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
