/*
 * Holds a named node of the scene: its components, its transform and its tag, layer and active
 * state. The object owns its components, and lookups walk that list in order of addition, while
 * searches through children and parents follow the transform links from one object to the next.
 * Components waiting for destruction are passed over by each lookup, though they stay in the list.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// A forward declaration is enough because only pointers and references to the world are used here.
class World;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31
    // Counts layer changes of every object, so that caches of layers know when to look again.
    static uint64_t LayerChanges();
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    int sceneId() const { return sceneId_; }
    // Template this object was built from ("" for objects made in code or by a scene).
    const std::string& templatePath() const { return templatePath_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The raw pointer stays valid as the list grows, since a reallocation moves the owning
        // pointers and not the components.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // This must happen while T is still known: Attach sees only a Component and passes it to
        // the world.
        static_cast<Component*>(raw)->frameHooks_ = FrameHooksOf<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        // The first match in order of addition wins, so with two components of one type the older
        // is returned until its destruction is pending.
        for (auto& c : components_)
            if (auto* p = ComponentCast<T>(c.get()); p && !c->destroyPending()) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = ComponentCast<T>(c.get()); p && !c->destroyPending()) out.push_back(p);
        return out;
    }
    // Depth first, this object included; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, not just for itself.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* p = GetComponent<T>()) return p;
        for (Transform* child : transform_->children())
            if (auto* p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        // Activity is not checked on the way up, so a component on an inactive ancestor can be
        // returned.
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* p = t->gameObject().GetComponent<T>()) return p;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    // Takes ownership; frameHooks_ must already be set.
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        // Parents come before their children in the result, and all matches on one object stay
        // together.
        for (auto* p : GetComponents<T>()) out.push_back(p);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // The effective state, as opposed to the object's own switch in activeSelf_. SetActive does
    // not write it but calls the world when the effective state changes.
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    int sceneId_ = 0;
    size_t worldIndex_ = 0;
    std::string templatePath_;
    // Not owning: it points at the first entry of components_ and so lives exactly as long as that
    // entry.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
