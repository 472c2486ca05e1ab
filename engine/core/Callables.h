#pragma once
// Operations that may be called by name: delayed calls (Invoke), animation events and
// interface buttons all go through this one registry. A class registers its operations
// once, in its source file:
//
//   ENGINE_CALLABLE(HealthSystem, RegenerateHealth);
//
// An operation takes nothing, an int, a float or a string.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;

enum class ArgKind { None, Int, Float, String };

struct CallArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    std::string s;

    static CallArg None() { return {}; }
    static CallArg Int(int v) { return {ArgKind::Int, v, static_cast<float>(v), {}}; }
    static CallArg Float(float v) { return {ArgKind::Float, static_cast<int>(v), v, {}}; }
    static CallArg String(std::string v) { return {ArgKind::String, 0, 0, std::move(v)}; }
};

struct CallableEntry {
    std::string name;
    ArgKind kind = ArgKind::None;
    bool (*accepts)(const Component&) = nullptr;  // is the component of the registering class?
    // Returns false when the component is not of the registering class.
    std::function<bool(Component&, const CallArg&)> call;
};

// A name used for a by-name call that the component's class does not register: a fault
// in the caller, reported where the name is first used instead of the call doing nothing.
class CallableError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Callables {
public:
    static bool Add(std::string name, ArgKind kind, bool (*accepts)(const Component&),
                    std::function<bool(Component&, const CallArg&)> fn);
    template <class C>
    static bool Is(const Component& c) {
        return dynamic_cast<const C*>(&c) != nullptr;
    }

    template <class C, class R>
    static bool Register(const char* name, R (C::*m)()) {
        return Add(name, ArgKind::None, &Is<C>, [m](Component& c, const CallArg&) {
            auto* p = dynamic_cast<C*>(&c);
            if (!p) return false;
            (p->*m)();
            return true;
        });
    }
    template <class C, class R, class A>
    static bool Register(const char* name, R (C::*m)(A)) {
        using T = std::remove_cvref_t<A>;
        constexpr ArgKind k = std::is_same_v<T, std::string> ? ArgKind::String
                              : std::is_floating_point_v<T>  ? ArgKind::Float
                                                             : ArgKind::Int;
        return Add(name, k, &Is<C>, [m](Component& c, const CallArg& a) {
            auto* p = dynamic_cast<C*>(&c);
            if (!p) return false;
            if constexpr (std::is_same_v<T, std::string>)
                (p->*m)(a.s);
            else if constexpr (std::is_floating_point_v<T>)
                (p->*m)(static_cast<T>(a.kind == ArgKind::Int ? static_cast<float>(a.i) : a.f));
            else
                (p->*m)(static_cast<T>(a.kind == ArgKind::Float ? static_cast<int>(a.f) : a.i));
            return true;
        });
    }

    // The entry that `component` answers to under `name`, if any (most recently registered
    // class first, so a subclass may register an operation of the same name).
    static const CallableEntry* Find(const Component& component, std::string_view name);
    // The entry, or CallableError naming the component's class, the operation and `use`
    // (what was calling it, e.g. "Invoke").
    static const CallableEntry& Require(const Component& component, std::string_view name,
                                        std::string_view use);
    // Calls the operation on the component; false when it has none of that name.
    static bool Call(Component& component, std::string_view name, const CallArg& arg);
    // Calls the operation on every component of the object that has it; false when none had.
    static bool Send(GameObject& object, std::string_view name, const CallArg& arg);
    // As Send, but CallableError naming the object's classes and `use` when none had it.
    static void SendRequired(GameObject& object, std::string_view name, const CallArg& arg,
                             std::string_view use);
    // Parses `text` to the operation's argument kind (empty text for none).
    static std::optional<CallArg> Parse(ArgKind kind, std::string_view text);
};

}  // namespace engine

#define ENGINE_CALLABLE_CAT2(a, b) a##b
#define ENGINE_CALLABLE_CAT(a, b) ENGINE_CALLABLE_CAT2(a, b)
#define ENGINE_CALLABLE(Class, Method)                                                                    \
    [[maybe_unused]] static const bool ENGINE_CALLABLE_CAT(engineCallable_##Class##_##Method, __LINE__) = \
        ::engine::Callables::Register<Class>(#Method, &Class::Method)
