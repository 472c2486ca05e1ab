/*
 * Keeps the local placement of each transform and works out world placement from it through the
 * chain of parents. Setters write the local fields and end in Touch, which stamps the transform
 * and everything below it with a fresh number from one shared counter. The world getters of a
 * parented transform compare that stamp with the one their kept result was made under, so nothing
 * is recomputed until something at or above it changes. SetParent converts the old world pose into
 * the new parent's space before stamping, then reports a change of active state to the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t latestVersion = 0;
uint64_t NextVersion() {
    return ++latestVersion;
}
}  // namespace

uint64_t Transform::LatestVersion() {
    return latestVersion;
}

namespace {
uint64_t parentChanges = 0;
}  // namespace

uint64_t Transform::ParentChanges() {
    return parentChanges;
}

// Has to follow every write to a local field: the getters of the children trust their kept world
// pose for as long as the version stands.
void Transform::Touch() {
    // The whole subtree takes one new version: each of them changes to a number it never had,
    // which is all a version promises, without a count per transform.
    const uint64_t v = NextVersion();
    version_ = v;
    for (Transform* c : children_) c->TouchSubtree(v);
}

void Transform::TouchSubtree(uint64_t v) {
    version_ = v;
    // Most transforms below a body are leaves (colliders, looks): no call for those.
    for (Transform* c : children_) {
        // Stamps the child in place and recurses from the grandchildren, so a child without
        // children costs one assignment.
        c->version_ = v;
        for (Transform* g : c->children_) g->TouchSubtree(v);
    }
}

namespace {
// Bits of cachedParts_, filled independently: asking for position and then scale leaves 1 + 4 = 5,
// and rotation is still worked out on its first request.
constexpr uint8_t kCachedPosition = 1, kCachedRotation = 2, kCachedScale = 4;
}  // namespace

// True when `part` of the world pose is kept for the current version; marks it kept either
// way, the caller fills it.
bool Transform::WorldPoseCached(uint8_t part) const {
    if (cachedVersion_ != version_) {
        cachedVersion_ = version_;
        cachedParts_ = 0;
    }
    const bool have = (cachedParts_ & part) != 0;
    cachedParts_ |= part;
    return have;
}

// Leaving a parent without a version change (on the way to destruction): nothing kept holds.
void Transform::ForgetWorldPose() {
    // No version counted up from 0 reaches this value in practice, so the next world query misses.
    cachedVersion_ = ~0ull;
    for (Transform* c : children_) c->ForgetWorldPose();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    ForgetWorldPose();
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    ++parentChanges;
}

// With worldPositionStays false the local fields are left alone. A transform that had a parent
// raises parentChanges twice here, a root once, so the counter is only good for testing equality.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before detaching, because the getters need the old parent; the same goes for wasActive
    // below.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    GameObject& go = gameObject();
    const bool wasActive = go.activeInHierarchy();
    DetachFromParent();
    parent_ = newParent;
    ++parentChanges;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            const Quaternion pr = parent_->rotation();
            const Vector3 ps = parent_->lossyScale();
            localRotation_ = glm::normalize(glm::inverse(pr) * wr);
            localPosition_ = parent_->InverseTransformPoint(wp);
            // Scale is divided per axis: world 2 under a parent of 4 gives local 0.5, and an axis
            // the parent flattens to 0 gets 0 instead of a division by zero.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                                  ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    Touch();
    const bool nowActive = go.activeSelf() && (!parent_ || parent_->gameObject().activeInHierarchy());
    // Comes last, so the world is told once the new parent and pose are in place.
    if (nowActive != wasActive) go.world().OnActiveChanged(go, nowActive);
}

Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name != head) continue;
        if (slash == std::string::npos) return c;
        // A failed search below one match goes on to the next sibling of the same name: "a/b"
        // finds b under the second "a" if the first has none.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

// Depth first: a match deep below the first child wins over a direct child further along.
Transform* Transform::FindDeep(const std::string& n) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == n) return c;
        if (Transform* d = c->FindDeep(n)) return d;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Sibling order has no part in the pose, so no new version is taken.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Matrix4 Transform::localToWorldMatrix() const {
    // Scale applies first, then rotation, then translation, as in TransformPoint. The matrix is
    // rebuilt up the whole chain on each call.
    Matrix4 local = glm::translate(Matrix4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!WorldPoseCached(kCachedPosition)) cachedPosition_ = parent_->TransformPoint(localPosition_);
    return cachedPosition_;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!WorldPoseCached(kCachedRotation))
        cachedRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    return cachedRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // A per-axis product that ignores rotation, so under a rotated, unevenly scaled parent it is
    // only an approximation.
    if (!WorldPoseCached(kCachedScale)) cachedScale_ = parent_->lossyScale() * localScale_;
    return cachedScale_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undoes TransformPoint from the outermost parent inwards: with position 10 and scale 2 on x,
    // 1 maps to 12, and 12 returns as (12 - 10) / 2 = 1.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // Dividing by exactly one changes nothing: the common unscaled transform skips it.
    if (localScale_.x == 1 && localScale_.y == 1 && localScale_.z == 1) return unrotated;
    return Vector3(localScale_.x != 0 ? unrotated.x / localScale_.x : 0,
                   localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
                   localScale_.z != 0 ? unrotated.z / localScale_.z : 0);
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // One change, not two: the children below are told once.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
    Touch();
}

void Transform::Rotate(const Vector3& e) {
    // Multiplying on the right turns about the local axes; RotateAround puts its turn on the left,
    // for world axes.
    SetLocalRotation(localRotation_ * math::Euler(e));
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 d = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it
    // was.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

}  // namespace engine
