/*
 * Builds a game object around its transform, tears it down again, and reports new components and
 * effective active changes to the world. The transform is always the first entry of components_,
 * and the destructor relies on that.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    // The transform is wired by hand instead of through Attach, so the world gets no OnAttached
    // call for it; it counts as awoken and started from the outset.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->transform_ = transform_;
    t->awoken_ = true;
    t->started_ = true;
    t->frameHooks_ = FrameHooksOf<Transform>();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the transform, in reverse order of addition.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

namespace {
uint64_t layerChanges = 0;
}  // namespace

uint64_t GameObject::LayerChanges() {
    return layerChanges;
}

void GameObject::SetLayer(int layer) {
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    // The clamped value is compared, so going from 31 to 40 changes nothing and is not counted.
    if (clamped != layer_) ++layerChanges;
    layer_ = clamped;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_->children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent the effective state stays inactive either way, so only the object's
    // own flag changes.
    const bool parentActive = !transform_->parent() || transform_->parent()->gameObject().activeInHierarchy();
    if (!parentActive) return;
    world_->OnActiveChanged(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The reference is taken before the move empties c, and the back pointers are set before the
    // world sees the component.
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.transform_ = transform_;
    components_.push_back(std::move(c));
    world_->OnAttached(ref);
}

}  // namespace engine
