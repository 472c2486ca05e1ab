/*
 * Turns raw input events into the state that the rest of the frame queries. Input() first wipes
 * what belongs to a single frame (presses, releases, actions, navigation, deltas, wheel), then
 * polls the sources into events_ and passes the events one by one to Handle, which updates the
 * state. Held keys, live pointers, stick axes, the controller count and the quit flag last across
 * frames. The getters only read, so they give this frame's answer once Input() has run.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine::input {

namespace {
constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

// Leaves `out` untouched when it returns false, so a caller must test the result before reading
// it. W, A, S and D have no case here and never move a menu selection.
bool NavForKey(Key k, NavCommand& out) {
    switch (k) {
        case Key::Up:
            out = NavCommand::Up;
            return true;
        case Key::Down:
            out = NavCommand::Down;
            return true;
        case Key::Left:
            out = NavCommand::Left;
            return true;
        case Key::Right:
            out = NavCommand::Right;
            return true;
        case Key::Return:
            out = NavCommand::Submit;
            return true;
        case Key::Escape:
            out = NavCommand::Cancel;
            return true;
        default:
            return false;
    }
}

// Runs beside the action table, so one press of a button can queue both an action and a navigation
// command.
bool NavForPad(PadButton b, NavCommand& out) {
    switch (b) {
        case PadButton::DPadUp:
            out = NavCommand::Up;
            return true;
        case PadButton::DPadDown:
            out = NavCommand::Down;
            return true;
        case PadButton::DPadLeft:
            out = NavCommand::Left;
            return true;
        case PadButton::DPadRight:
            out = NavCommand::Right;
            return true;
        case PadButton::A:
            out = NavCommand::Submit;
            return true;
        case PadButton::B:
            out = NavCommand::Cancel;
            return true;
        default:
            return false;
    }
}

// A stick counts as one flick when it crosses this far out, and may flick again once it
// has come back near the middle.
constexpr float FlickOut = 0.6f, FlickBack = 0.3f;
}  // namespace

// The key tables are sized once to KeyCount, so a key's enum value is its index and the bounds
// checks below compare against that size.
InputSystem::InputSystem(World& world)
    : world_(world), map_(&InputMap::Default()), held_(KeyCount), down_(KeyCount), up_(KeyCount) {}

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
    // A null source is dropped here because Input() calls Poll without a check.
    if (source) sources_.push_back(std::move(source));
}

void InputSystem::RemoveSource(const InputSource* source) {
    std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
}

void InputSystem::Input() {
    std::fill(down_.begin(), down_.end(), false);
    std::fill(up_.begin(), up_.end(), false);
    actions_.clear();
    nav_.clear();
    pointerEvents_.clear();
    mouseDelta_ = {0, 0};
    wheel_ = 0;
    // The pointers themselves stay: a finger at rest sends no events but is still down. Only its
    // movement starts again from zero.
    for (auto& [id, p] : pointers_) p.delta = {0, 0};

    events_.clear();
    // Polling is finished before handling starts, so events are handled source by source, in the
    // order the sources were added.
    for (auto& s : sources_) s->Poll(world_.unscaledTime(), events_);
    for (const auto& e : events_) Handle(e);
}

void InputSystem::Handle(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown: {
            const auto i = static_cast<size_t>(e.key);
            if (i >= KeyCount || held_[i]) return;  // key repeat is not a new press
            // down_ stays set until the next Input(), even if the release comes in the same frame.
            // A very quick tap then shows in both down_ and up_ while held_ is already false.
            held_[i] = down_[i] = true;
            if (auto a = map_->ActionFor(e.key); a != InputAction::None) actions_.push_back(a);
            if (NavCommand n; NavForKey(e.key, n)) nav_.push_back(n);
            return;
        }
        case InputEventType::KeyUp: {
            const auto i = static_cast<size_t>(e.key);
            if (i >= KeyCount) return;
            held_[i] = false;
            up_[i] = true;
            return;
        }
        case InputEventType::PointerDown:
            pointers_[e.pointer] = PointerState{e.pointer, e.position, {0, 0}};
            if (e.pointer == MousePointer) mouseDown_ = true;
            pointerEvents_.push_back(e);
            return;
        case InputEventType::PointerMove: {
            auto it = pointers_.find(e.pointer);
            // A pointer that is not down, such as a hovering mouse, has no entry and gathers no
            // delta, but its event is still passed on below. Several moves in one frame add up: x
            // from 100 to 104 and then to 110 gives a delta of 10.
            if (it != pointers_.end()) {
                it->second.delta += e.position - it->second.position;
                it->second.position = e.position;
            }
            // A copy that outlives the entry: PointerUp erases the pointer, yet a drag that ends
            // in this frame still counts.
            if (e.pointer == MousePointer && mouseDown_ && it != pointers_.end())
                mouseDelta_ = it->second.delta;
            pointerEvents_.push_back(e);
            return;
        }
        case InputEventType::PointerUp:
            pointers_.erase(e.pointer);
            if (e.pointer == MousePointer) mouseDown_ = false;
            pointerEvents_.push_back(e);
            return;
        case InputEventType::PadButtonDown:
            if (auto a = map_->ActionFor(e.padButton); a != InputAction::None) actions_.push_back(a);
            if (NavCommand n; NavForPad(e.padButton, n)) nav_.push_back(n);
            return;
        case InputEventType::PadButtonUp:
            return;
        case InputEventType::PadAxis: {
            padAxes_[static_cast<size_t>(e.padAxis)] = std::clamp(e.value, -1.0f, 1.0f);
            if (e.padAxis != PadAxis::LeftX && e.padAxis != PadAxis::LeftY) return;
            const float x = PadAxisValue(PadAxis::LeftX), y = PadAxisValue(PadAxis::LeftY);
            // The larger axis decides, so both must fall below 0.3 before the stick can flick
            // again. Readings of 0.2, 0.7, 0.5 and 0.7 give one command. The gap between the two
            // limits keeps a stick that trembles around 0.6 from stepping through a menu.
            const float m = std::max(std::abs(x), std::abs(y));
            if (m < FlickBack) stickFlicked_ = false;
            if (stickFlicked_ || m < FlickOut) return;
            stickFlicked_ = true;
            // Devices report the stick's y downwards.
            if (std::abs(x) > std::abs(y))
                nav_.push_back(x > 0 ? NavCommand::Right : NavCommand::Left);
            else
                nav_.push_back(y > 0 ? NavCommand::Down : NavCommand::Up);
            return;
        }
        case InputEventType::PadAdded:
            ++padsConnected_;
            return;
        case InputEventType::PadRemoved:
            padsConnected_ = std::max(0, padsConnected_ - 1);
            // An unplugged stick sends no more axis events, so its last tilt would otherwise stay
            // in padAxes_ and go on steering.
            if (padsConnected_ == 0) std::fill(std::begin(padAxes_), std::end(padAxes_), 0.0f);
            return;
        case InputEventType::Wheel:
            wheel_ += e.value;
            return;
        case InputEventType::Quit:
            quit_ = true;
            return;
    }
}

bool InputSystem::GetKey(Key k) const {
    const auto i = static_cast<size_t>(k);
    return i < KeyCount && held_[i];
}
bool InputSystem::GetKeyDown(Key k) const {
    const auto i = static_cast<size_t>(k);
    return i < KeyCount && down_[i];
}
bool InputSystem::GetKeyUp(Key k) const {
    const auto i = static_cast<size_t>(k);
    return i < KeyCount && up_[i];
}

bool InputSystem::ActionPressed(InputAction a) const {
    return std::find(actions_.begin(), actions_.end(), a) != actions_.end();
}

Vector2 InputSystem::VirtualMove() const {
    const Vector2 keys = map_->MoveFromKeys(held_);
    // Keys replace the stick rather than add to it, so using both does not give a longer vector.
    if (keys != Vector2{0, 0}) return keys;
    return map_->MoveFromStick(PadAxisValue(PadAxis::LeftX), PadAxisValue(PadAxis::LeftY));
}

Vector2 InputSystem::VirtualOrbit() const {
    // The keys turn sideways only, and the stick's part is added to theirs. A stick x of 1 adds
    // 900 units per second with the default speed.
    Vector2 v{map_->OrbitFromKeys(held_), 0};
    const Vector2 stick = map_->MoveFromStick(PadAxisValue(PadAxis::RightX), PadAxisValue(PadAxis::RightY));
    // The pad's delta is y-down like a finger's.
    v += Vector2{stick.x, -stick.y} * map_->rightStickSpeed;
    return v;
}

void InputSystem::ClaimPointer(int64_t id, bool claimed) {
    // Erasing first keeps an id in the list at most once, so one release undoes repeated claims.
    std::erase(claimed_, id);
    if (claimed) claimed_.push_back(id);
}

bool InputSystem::PointerClaimed(int64_t id) const {
    return std::find(claimed_.begin(), claimed_.end(), id) != claimed_.end();
}

float InputSystem::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return VirtualMove().x;
    if (name == "Vertical") return VirtualMove().y;
    // A claimed mouse reads as no movement on both axes. Otherwise a drag of 30 pixels to the
    // right gives 3.0, and 30 pixels down gives -3.0 because the sign is turned to make up
    // positive.
    const bool mouseFree = !PointerClaimed(MousePointer);
    if (name == "Mouse X") return mouseFree ? mouseDelta_.x * 0.1f : 0.0f;
    if (name == "Mouse Y") return mouseFree ? -mouseDelta_.y * 0.1f : 0.0f;
    if (name == "Mouse ScrollWheel") return wheel_ * 0.1f;
    return 0;
}

}  // namespace engine::input
