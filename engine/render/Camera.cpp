/*
 * Computes a camera's matrices, tests whether boxes can be seen and picks the camera that renders
 * a world. Cameras join a list kept by their world when enabled and leave it when disabled, and
 * ActiveIn scans that list. IsVisible goes from cheap tests to dearer ones: empty box, layer mask,
 * distance, then the six planes taken from projection times view.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::render {

Matrix4 Camera::ViewMatrix() const {
    // The world is left-handed (+Z forward); GL eye space looks down −Z, so mirror Z.
    const Transform& t = transform();
    Matrix4 placement = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    // With the camera unrotated at the origin, a point at z = 5 ends up at z = -5, which is in
    // front for GL.
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(placement);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // An aspect of zero or less is replaced by 1, since the projection divides by it.
    return glm::perspective(fieldOfView * math::Deg2Rad, aspect > 0 ? aspect : 1.0f, nearClipPlane,
                            farClipPlane);
}

float Camera::CullDistance(int layer) const {
    if (layer < 0 || layer >= 32) return farClipPlane;
    const float d = layerCullDistances[static_cast<size_t>(layer)];
    // With a far plane of 500, a layer distance of 80 gives 80, while 0 and 900 both give 500.
    return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

Camera::Planes Camera::FrustumPlanes(float aspect) const {
    const Matrix4 m = ProjectionMatrix(aspect) * ViewMatrix();
    const Vector4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    // A clip-space point is inside when -w <= x <= w, so w + x >= 0 and w - x >= 0 give two
    // planes; y and z work alike. The planes are not normalised, so only the sign of a result
    // counts.
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Camera::IsVisible(const Bounds& box, int layer, float aspect) const {
    return IsVisible(box, layer, FrustumPlanes(aspect));
}

bool Camera::IsVisible(const Bounds& box, int layer, const Planes& planes) const {
    if (box.empty()) return false;
    // A layer outside 0 to 31 has no mask bit and passes; shifting by 32 or more would be
    // undefined.
    if (layer >= 0 && layer < 32 && !(cullingMask & (1u << layer))) return false;
    const Vector3 camPos = transform().position();
    // Distance culling uses the nearest point of the box, so large floors never vanish
    // while the camera stands on them.
    const Vector3 nearest = glm::clamp(camPos, box.min, box.max);
    if (math::Distance(nearest, camPos) > CullDistance(layer)) return false;
    const Vector3 c = box.center(), e = box.extents();
    for (const Vector4& p : planes) {
        const Vector3 n(p);
        // The box's reach along the normal. For the plane x >= 0 and extent 2, a centre at -1
        // gives -1 + 2 = 1 and stays; one at -3 gives -1 and is culled.
        const float r = e.x * std::abs(n.x) + e.y * std::abs(n.y) + e.z * std::abs(n.z);
        if (glm::dot(n, c) + p.w + r < 0) return false;
    }
    return true;
}

namespace {

// The world's switched-on cameras (enabled, on active objects), in no particular order.
class CameraList : public System {
public:
    explicit CameraList(World&) {}
    std::vector<Camera*> cameras;
};

}  // namespace

uint64_t Camera::NextSerial() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

void Camera::OnEnable() {
    world().GetSystem<CameraList>().cameras.push_back(this);
}

void Camera::OnDisable() {
    if (auto* list = world().FindSystem<CameraList>()) {
        auto& v = list->cameras;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

Camera* Camera::Active() {
    const World* w = World::CurrentOrNull();
    return w ? ActiveIn(*w) : nullptr;
}

Camera* Camera::ActiveIn(const World& w) {
    const auto* list = w.FindSystem<CameraList>();
    if (!list) return nullptr;
    Camera* best = nullptr;
    // Serial numbers are unique, so the result does not depend on the list's order.
    for (Camera* c : list->cameras)
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->made_ > best->made_))
            best = c;
    return best;
}

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    // The first enabled camera with the tag wins, whatever its priority.
    for (GameObject* o : w->FindGameObjectsWithTag("MainCamera"))
        if (auto* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return Active();
}

}  // namespace engine::render
