/*
 * Keeps a collider's settings, and its place in the physics world while it is enabled. Each change
 * that alters the shape raises two counts, the collider's own version and one shared by all
 * colliders, so that the rebuild can wait for the next step.
 */
#include "engine/physics/Collider.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsIds.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::string DescribeOrigin(const GameObject& object) {
    const GameObject& root = object.transform().root().gameObject();
    std::string where;
    if (!root.templatePath().empty()) where = "template \"" + root.templatePath() + "\", ";
    return where + "object \"" + object.name + "\"";
}

namespace {
uint64_t shapeChanges = 0;
}  // namespace

Collider::Collider() : id_(physics_detail::NextPhysicsId()) {}

uint64_t Collider::ShapeChanges() {
    return shapeChanges;
}

void Collider::BumpShapeChanges() {
    ++shapeChanges;
}

void Collider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again must not cost a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
    // A registered collider tells the physics world at once; an unregistered one only has its
    // version raised.
    if (registered_)
        if (auto* p = world().FindSystem<PhysicsWorld>()) p->ShapeChanged(*this);
}

void Collider::RejectSize(const char* field, float value) const {
    std::ostringstream msg;
    msg << DescribeOrigin(gameObject()) << ": collider " << field << " must be zero or more, got " << value;
    throw std::invalid_argument(msg.str());
}

void Collider::OnEnable() {
    PhysicsWorld::Of(world()).Register(*this);
}

void Collider::OnDisable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Unregister(*this);
}

}  // namespace engine
