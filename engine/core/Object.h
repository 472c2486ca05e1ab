#pragma once
// Base of everything that lives in a scene (game objects and components), and the weak
// reference that reads as absent once its target has been destroyed.
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Object;

namespace ref_detail {
[[noreturn]] void ThrowAbsent(const std::type_info& type);
}

// Shared between an object and every reference to it; cleared when the object dies.
struct ObjectHandle {
    Object* ptr = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }
    // True between the call to Destroy and the actual destruction at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    std::shared_ptr<ObjectHandle> handle_;
    bool destroyPending_ = false;
};

// Weak handle: `if (ref)` is false once the object was destroyed (or never set).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : h_(o.handle()) {}

    T* get() const {
        if (!h_ || !h_->ptr) return nullptr;
        return static_cast<T*>(h_->ptr);
    }
    // Reaching through an absent reference is a fault in the caller: it fails loudly
    // (std::logic_error naming the type) instead of touching freed memory.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) ref_detail::ThrowAbsent(typeid(T));
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { h_.reset(); }
    const std::shared_ptr<ObjectHandle>& handle() const { return h_; }

private:
    std::shared_ptr<ObjectHandle> h_;
};

// Downcast of a reference; absent when the target is of another type.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
