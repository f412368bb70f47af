/*
 * Stores a callable in a fixed buffer, or a pointer to its pool block there, and reaches it
 * through a static table of functions made for its type. The converting constructor picks the
 * storage and sets ops_; calls, copies, moves and destruction then go through that table without
 * knowing the type. A null ops_ means empty, and storage_ must not be read then. The copy entry is
 * built for every wrapped type, so a move-only callable does not compile.
 */
#pragma once
// A callable wrapper like std::function that never goes to the heap: callables of up to
// kInlineBytes are held in place, larger ones in a block from the block pool. Tweens and routines
// take their callbacks as these, so starting one in the middle of a run allocates nothing
// whatever the callback captures.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/block_pool.hpp"

namespace engine {

template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
public:
    static constexpr std::size_t kInlineBytes = 32;

    SmallFunction() noexcept = default;
    SmallFunction(std::nullptr_t) noexcept {}

    // Leaving out SmallFunction itself stops this template from winning over the copy constructor
    // for a non-const wrapper, which would wrap it in another one.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        // An empty std::function or a null function pointer makes an empty wrapper, as it would
        // a std::function.
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        // With 8-byte pointers, a lambda capturing four of them (32 bytes) stays in place, while
        // one capturing five (40 bytes) takes a block.
        if constexpr (kInline<D>) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
        } else {
            void* block = block_pool::Allocate(sizeof(D));
            *reinterpret_cast<D**>(storage_) = ::new (block) D(std::forward<F>(f));
        }
        ops_ = &kOps<D>;
    }

    SmallFunction(SmallFunction&& other) noexcept { TakeFrom(other); }
    SmallFunction(const SmallFunction& other) {
        if (other.ops_) {
            other.ops_->copy(other.storage_, storage_);
            ops_ = other.ops_;
        }
    }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    SmallFunction& operator=(const SmallFunction& other) {
        // Copies into a temporary first, so if the copy throws, this wrapper keeps its old
        // callable.
        if (this != &other) *this = SmallFunction(other);
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~SmallFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // Const like std::function's call, yet the callable is invoked as non-const, so a mutable
    // lambda may change its state. An empty wrapper throws std::bad_function_call.
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*move)(void* from, void* to) noexcept;
        void (*copy)(const void* from, void* to);
        void (*destroy)(void* storage) noexcept;
    };

    // The nothrow move is required because moving a wrapper is noexcept and moves an in-place
    // callable. A type that may throw goes to a block whatever its size, where only the pointer
    // moves.
    template <class D>
    static constexpr bool kInline =
        sizeof(D) <= kInlineBytes &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class D>
    static D& Target(void* storage) {
        if constexpr (kInline<D>)
            return *std::launder(reinterpret_cast<D*>(storage));
        else
            return **reinterpret_cast<D**>(storage);
    }

    template <class D>
    static R Call(void* storage, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(Target<D>(storage), std::forward<Args>(args)...);
        else
            return std::invoke(Target<D>(storage), std::forward<Args>(args)...);
    }
    template <class D>
    static void Move(void* from, void* to) noexcept {
        if constexpr (kInline<D>) {
            D& source = Target<D>(from);
            ::new (to) D(std::move(source));
            // Must happen here: TakeFrom clears the source's ops_ afterwards, so its destructor
            // will not destroy the moved-from object.
            source.~D();
        } else {
            *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from);
        }
    }
    template <class D>
    static void Copy(const void* from, void* to) {
        const D& source = Target<D>(const_cast<void*>(from));
        if constexpr (kInline<D>) {
            ::new (to) D(source);
        } else {
            // Each copy owns a block of its own, so destroying one wrapper leaves the other's
            // callable intact.
            void* block = block_pool::Allocate(sizeof(D));
            *reinterpret_cast<D**>(to) = ::new (block) D(source);
        }
    }
    template <class D>
    static void Destroy(void* storage) noexcept {
        if constexpr (kInline<D>) {
            Target<D>(storage).~D();
        } else {
            D* target = *reinterpret_cast<D**>(storage);
            target->~D();
            // The size must match the one given to Allocate; the type is known here, so it need
            // not be stored.
            block_pool::Release(target, sizeof(D));
        }
    }
    template <class D>
    static constexpr Ops kOps{&Call<D>, &Move<D>, &Copy<D>, &Destroy<D>};

    // Expects this wrapper to be empty, since it overwrites storage_ without destroying anything;
    // move assignment calls Reset first.
    void TakeFrom(SmallFunction& other) noexcept {
        if (other.ops_) {
            other.ops_->move(other.storage_, storage_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }
    void Reset() noexcept {
        // ops_ is cleared before the destructor runs, so a callable that reaches back to this
        // wrapper while dying finds it empty.
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kInlineBytes];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
