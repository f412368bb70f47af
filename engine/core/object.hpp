#pragma once
// Identity for everything a scene holds (objects and components) and the weak reference that
// reads as null once its target is gone, so "does the spawner still exist" stays a cheap, safe
// question.

#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    // A copy is a new object with its own identity (what Instantiate makes).
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    uint32_t SlotIndex() const { return slot_; }
    uint32_t Generation() const { return generation_; }

    // Destroy was asked for; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    friend class Runtime;
    friend class GameObject;
    bool destroyRequested_ = false;

private:
    uint32_t slot_;
    uint32_t generation_;
};

namespace detail {
Object* LookupObject(uint32_t slot, uint32_t generation);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit, as a raw pointer converts
        if (target) {
            slot_ = target->SlotIndex();
            generation_ = target->Generation();
            cached_ = target;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!cached_) return nullptr;
        return detail::LookupObject(slot_, generation_) ? cached_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    T* cached_ = nullptr;
};

}  // namespace engine
