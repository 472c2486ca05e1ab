/*
 * Translates keys, controller buttons and stick positions into actions and movement by looking
 * them up in binding tables. Keys and stick both yield a move vector with y upwards and a length
 * of at most 1, so callers can treat them alike.
 */
#include "engine/input/InputMap.h"

#include <cmath>

namespace engine::input {

const InputMap& InputMap::Default() {
    static const InputMap map = [] {
        InputMap m;
        m.keyActions = {{Key::Space, InputAction::Jump},   {Key::J, InputAction::Attack},
                        {Key::K, InputAction::FlyingKick}, {Key::L, InputAction::Throw},
                        {Key::Escape, InputAction::Pause}, {Key::C, InputAction::CameraMode}};
        m.padActions = {{PadButton::A, InputAction::Jump},       {PadButton::X, InputAction::Attack},
                        {PadButton::B, InputAction::FlyingKick}, {PadButton::Y, InputAction::Throw},
                        {PadButton::Start, InputAction::Pause},  {PadButton::Back, InputAction::CameraMode}};
        m.moveKeys = {{Key::W, {0, 1}},  {Key::Up, {0, 1}},    {Key::S, {0, -1}}, {Key::Down, {0, -1}},
                      {Key::A, {-1, 0}}, {Key::Left, {-1, 0}}, {Key::D, {1, 0}},  {Key::Right, {1, 0}}};
        m.orbitKeys = {{Key::Q, -600}, {Key::E, 600}};
        return m;
    }();
    return map;
}

InputAction InputMap::ActionFor(Key k) const {
    // The first matching binding wins; an unbound key gives None.
    for (const auto& b : keyActions)
        if (b.key == k) return b.action;
    return InputAction::None;
}

InputAction InputMap::ActionFor(PadButton p) const {
    for (const auto& b : padActions)
        if (b.button == p) return b.action;
    return InputAction::None;
}

namespace {
bool Held(const std::vector<bool>& held, Key k) {
    const auto i = static_cast<size_t>(k);
    // The vector is indexed by key value; a key beyond its end counts as not held.
    return i < held.size() && held[i];
}
}  // namespace

Vector2 InputMap::MoveFromKeys(const std::vector<bool>& held) const {
    Vector2 sum{0, 0};
    // Two keys for one direction (W and Up) count once.
    bool seenUp = false, seenDown = false, seenLeft = false, seenRight = false;
    for (const auto& b : moveKeys) {
        if (!Held(held, b.key)) continue;
        // Opposite keys have separate flags, so W and S together cancel to zero.
        bool& seen = b.direction.y > 0   ? seenUp
                     : b.direction.y < 0 ? seenDown
                     : b.direction.x < 0 ? seenLeft
                                         : seenRight;
        if (seen) continue;
        seen = true;
        sum += b.direction;
    }
    const float m = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    // W and D give (1, 1), scaled to about (0.707, 0.707) so diagonals are no faster. Shorter
    // sums, zero included, are never divided.
    return m > 1 ? sum / m : sum;
}

float InputMap::OrbitFromKeys(const std::vector<bool>& held) const {
    float sum = 0;
    // Amounts add up, so holding Q and E by default gives 0.
    for (const auto& b : orbitKeys)
        if (Held(held, b.key)) sum += b.amount;
    return sum;
}

Vector2 InputMap::MoveFromStick(float x, float y) const {
    // Devices report y downwards; movement uses y upwards.
    Vector2 v{x, -y};
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    // The dead zone is round, and values outside it are not rescaled.
    if (m < stickDeadZone) return {0, 0};
    return m > 1 ? v / m : v;
}

}  // namespace engine::input
