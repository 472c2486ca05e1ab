/*
 * Keeps the operations that can be called by name and runs them on components. Add files entries
 * under their name, and several classes may share one; Find and Call pick the newest entry that
 * fits the component. Send tries every component of an object, while Require and SendRequired
 * throw where the others report failure by their result.
 */
#include "engine/core/Callables.h"

#include <charconv>
#include <cstdlib>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

namespace engine {

namespace {
// Built on first use, because ENGINE_CALLABLE registers from static initialisers, whose order
// across source files is not fixed. std::less<> lets a string_view be looked up without making a
// string.
std::map<std::string, std::vector<CallableEntry>, std::less<>>& Registry() {
    static std::map<std::string, std::vector<CallableEntry>, std::less<>> r;
    return r;
}
}  // namespace

bool Callables::Add(std::string name, ArgKind kind, bool (*accepts)(const Component&),
                    std::function<bool(Component&, const CallArg&)> fn) {
    // The key is copied here, before name is moved into the entry.
    auto& list = Registry()[name];
    list.push_back(CallableEntry{std::move(name), kind, accepts, std::move(fn)});
    return true;
}

const CallableEntry* Callables::Find(const Component& component, std::string_view name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return nullptr;
    // The pointer returned leads into the list, so a later Add under the same name may invalidate
    // it.
    for (auto e = it->second.rbegin(); e != it->second.rend(); ++e)
        if (e->accepts(component)) return &*e;
    return nullptr;
}

const CallableEntry& Callables::Require(const Component& component, std::string_view name,
                                        std::string_view use) {
    if (const CallableEntry* e = Find(component, name)) return *e;
    throw CallableError(TypeName(typeid(component)) + " has no operation \"" + std::string(name) +
                        "\" that can be called by name (" + std::string(use) + ")");
}

bool Callables::Call(Component& component, std::string_view name, const CallArg& arg) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return false;
    // Each entry checks the class itself and returns false on a mismatch. True means that the
    // operation ran; its own return value is dropped.
    for (auto e = it->second.rbegin(); e != it->second.rend(); ++e)
        if (e->call(component, arg)) return true;
    return false;
}

bool Callables::Send(GameObject& object, std::string_view name, const CallArg& arg) {
    bool any = false;
    for (Component* c : object.GetComponents<Component>()) {
        // Keeps going after a success, so that one name can reach several components.
        if (Call(*c, name, arg)) any = true;
    }
    return any;
}

void Callables::SendRequired(GameObject& object, std::string_view name, const CallArg& arg,
                             std::string_view use) {
    if (Send(object, name, arg)) return;
    std::string classes;
    for (Component* c : object.GetComponents<Component>())
        classes += (classes.empty() ? "" : ", ") + TypeName(typeid(*c));
    throw CallableError("no component of \"" + object.name + "\" (" + classes + ") has an operation \"" +
                        std::string(name) + "\" that can be called by name (" + std::string(use) + ")");
}

std::optional<CallArg> Callables::Parse(ArgKind kind, std::string_view text) {
    switch (kind) {
        case ArgKind::None:
            return CallArg::None();
        case ArgKind::String:
            return CallArg::String(std::string(text));
        case ArgKind::Int: {
            int v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The whole text must be a number in range: "12" gives 12, but "12a" and "+12" are
            // refused.
            if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
            return CallArg::Int(v);
        }
        case ArgKind::Float: {
            // strtof needs a terminated string, which a string_view does not promise.
            std::string s(text);
            if (s.empty()) return std::nullopt;
            char* end = nullptr;
            const float v = std::strtof(s.c_str(), &end);
            if (end != s.c_str() + s.size()) return std::nullopt;
            return CallArg::Float(v);
        }
    }
    return std::nullopt;
}

}  // namespace engine
