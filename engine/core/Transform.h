#pragma once
// Placement in the hierarchy. Every game object owns exactly one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local
    // placement is kept (and so the world placement follows the new parent).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(const std::string& childName) const;  // direct child by name, "a/b" paths
    Transform* FindDeep(const std::string& name) const;   // any descendant by name
    Transform& root();
    bool IsChildOf(const Transform& other) const;  // itself counts
    int GetSiblingIndex() const;
    void SetAsLastSibling();

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    // One change, not two: the children below are told once.
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vector3& eulerDegrees);  // about local axes
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = {0, 1, 0});

    // Bumped on every change of this transform or an ancestor (cheap change detection).
    uint64_t version() const { return version_; }
    // The newest version any transform has: unchanged means no transform anywhere has moved.
    static uint64_t LatestVersion();
    // Counts every change of parent anywhere: unchanged means every transform has the parent it had.
    static uint64_t ParentChanges();

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    void Touch();
    void TouchSubtree(uint64_t version);
    void ForgetWorldPose();
    bool WorldPoseCached(uint8_t part) const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_ = 0;
    // The world pose is asked for far more often than it changes (physics, animation, the
    // game's own looks at positions): kept per version, so a transform deep in a fighter's
    // body is not worked out up its whole chain of parents on every question.
    mutable uint64_t cachedVersion_ = ~0ull;
    mutable uint8_t cachedParts_ = 0;
    mutable Vector3 cachedPosition_{0, 0, 0};
    mutable Quaternion cachedRotation_{1, 0, 0, 0};
    mutable Vector3 cachedScale_{1, 1, 1};
};

}  // namespace engine
