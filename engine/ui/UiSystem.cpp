/*
 * Flattens the canvases' object trees into lists of placed widgets and feeds pointer, key and
 * controller input into those widgets. Layout walks each screen canvas parent first, so reading
 * its list from the back finds the topmost widget. Input makes one layout per frame and passes it
 * to the pointer handlers, the joystick and pad feed and Navigate, then fires the collected key
 * clicks last. captures_ ties a pointer id to the object it went down on until it goes up, and
 * focus_ keeps the focused button between frames.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchPad.h"

namespace engine::ui {

namespace {

// Appends the object before its children, which gives the drawing order. An inactive object drops
// its whole subtree, and one without a RectTransform passes its parent's rectangle and scale
// straight on.
void Walk(GameObject& o, Canvas* canvas, const Rect& parentRect, Vector2 parentScale, float factor,
          std::vector<WidgetPlacement>& out) {
    if (!o.activeInHierarchy()) return;
    Rect rect = parentRect;
    Vector2 scale = parentScale;
    if (auto* rt = o.GetComponent<RectTransform>()) {
        // Children are laid out in the parent's unscaled space and then scaled about the
        // parent's pivot, which is what the accumulated scale below does.
        const Vector3 s = o.transform().localScale();
        // parentRect already has the scale in it, so it is divided out first: a parent 400 wide at
        // scale 2 offers its children 200. The lower bound avoids dividing by zero while a parent
        // is scaled to nothing.
        Rect local = rt->LocalRect({0, 0, parentRect.w / std::max(parentScale.x, 1e-6f),
                                    parentRect.h / std::max(parentScale.y, 1e-6f)});
        scale = {parentScale.x * s.x, parentScale.y * s.y};
        const Vector2 pivotLocal{local.x + local.w * rt->pivot.x, local.y + local.h * rt->pivot.y};
        const Vector2 pivotWorld{parentRect.x + pivotLocal.x * parentScale.x,
                                 parentRect.y + pivotLocal.y * parentScale.y};
        // The pivot stays put while the size grows around it. With an unscaled parent at x 0, a
        // child at x 100, 50 wide, with pivot 0.5 has its pivot at 125; scale 2 makes it 100 wide,
        // starting at 75.
        rect = Rect{pivotWorld.x - local.w * rt->pivot.x * scale.x,
                    pivotWorld.y - local.h * rt->pivot.y * scale.y, local.w * scale.x, local.h * scale.y};
    }
    out.push_back(WidgetPlacement{&o, canvas, rect, factor, scale});
    for (Transform* child : o.transform().children())
        Walk(child->gameObject(), canvas, rect, scale, factor, out);
}

// Asks for an enabled button, not an interactable one, so a greyed-out button still stops the
// press from reaching what lies behind it.
bool TakesPointers(GameObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->enabled()) return true;
    if (auto* j = o.GetComponent<Joystick>(); j && j->enabled()) return true;
    if (auto* t = o.GetComponent<TouchPad>(); t && t->enabled()) return true;
    if (auto* p = o.GetComponent<Panel>(); p && p->enabled() && p->blocksPointers) return true;
    return false;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    // Made here rather than on first use inside a frame phase, where adding a system is unsafe.
    world_.GetSystem<input::InputSystem>();
}

Vector2 UiSystem::screenSize() const {
    if (auto* in = world_.FindSystem<input::InputSystem>()) return in->screenSize;
    return {1920, 1080};
}

// Places only the outermost screen-space canvases as roots; the others come out of Walk as
// ordinary children.
std::vector<WidgetPlacement> UiSystem::Layout(Vector2 screen) const {
    std::vector<Canvas*> canvases;
    for (Canvas* c : canvases_)
        if (!c->gameObject().destroyPending() && c->renderMode == CanvasMode::ScreenSpace)
            canvases.push_back(c);
    // A canvas nested in another is laid out as part of it.
    std::erase_if(canvases, [](Canvas* c) {
        // The search starts at the parent so that a canvas does not find itself and drop out.
        Transform* p = c->transform().parent();
        return p && p->gameObject().GetComponentInParent<Canvas>();
    });
    // The sort must be stable: canvases with equal sortingOrder keep the creation order of
    // canvases_, so the newer one is drawn on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<WidgetPlacement> out;
    for (Canvas* c : canvases) {
        const float f = c->ScaleFactor(screen);
        // The root is the screen in canvas units: 1920x1080 at factor 1.5 gives 1280x720. The
        // factor must not be zero.
        const Rect root{0, 0, screen.x / f, screen.y / f};
        GameObject& o = c->gameObject();
        out.push_back(WidgetPlacement{&o, c, root, f, {1, 1}});
        for (Transform* child : o.transform().children()) Walk(child->gameObject(), c, root, {1, 1}, f, out);
    }
    return out;
}

std::vector<Canvas*> UiSystem::WorldCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (!c->gameObject().destroyPending() && c->renderMode == CanvasMode::WorldSpace) out.push_back(c);
    return out;
}

// Adding a canvas twice changes nothing. The search needs canvases_ sorted by creation order,
// which inserting here preserves: order 5 goes between 3 and 7. A canvas that is enabled again
// thus returns to its old place instead of moving to the front.
void UiSystem::AddCanvas(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) != canvases_.end()) return;
    auto at = std::upper_bound(canvases_.begin(), canvases_.end(), c.creationOrder(),
                               [](uint64_t order, const Canvas* k) { return order < k->creationOrder(); });
    canvases_.insert(at, &c);
}

// The list holds plain pointers, so a canvas has to be taken out before it is destroyed.
void UiSystem::RemoveCanvas(Canvas& c) {
    std::erase(canvases_, &c);
}

// Uses factor 1, so screenRect() equals rect here and neither is a screen position. The size is
// the canvas's own sizeDelta, or 100x100 without a RectTransform; an inactive canvas gives an
// empty list.
std::vector<WidgetPlacement> UiSystem::LayoutWorldCanvas(Canvas& c) const {
    std::vector<WidgetPlacement> out;
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return out;
    Vector2 size{100, 100};
    if (auto* rt = o.GetComponent<RectTransform>()) size = rt->sizeDelta;
    const Rect root{0, 0, size.x, size.y};
    out.push_back(WidgetPlacement{&o, &c, root, 1.0f, {1, 1}});
    for (Transform* child : o.transform().children()) Walk(child->gameObject(), &c, root, {1, 1}, 1.0f, out);
    return out;
}

// Lays out all screen canvases anew on each call, so avoid it in loops. On false, rect is left
// untouched.
bool UiSystem::ScreenRect(const GameObject& object, Rect& rect) const {
    const auto layout = Layout(screenSize());
    const WidgetPlacement* p = Find(layout, &object);
    if (!p) return false;
    rect = p->screenRect();
    return true;
}

GameObject* UiSystem::HitTest(Vector2 pos) const {
    const auto layout = Layout(screenSize());
    const WidgetPlacement* p = Hit(layout, pos);
    return p ? p->object : nullptr;
}

// The result points into the list passed in and is good only as long as that list is. Null means
// the object was not laid out, for example because it is inactive.
const WidgetPlacement* UiSystem::Find(const std::vector<WidgetPlacement>& layout, const GameObject* o) const {
    for (const auto& p : layout)
        if (p.object == o) return &p;
    return nullptr;
}

// Goes from the back, so the topmost match wins; widgets that take no pointers are looked through.
const WidgetPlacement* UiSystem::Hit(const std::vector<WidgetPlacement>& layout, Vector2 pos) const {
    for (auto it = layout.rbegin(); it != layout.rend(); ++it)
        if (it->screenRect().Contains(pos) && TakesPointers(*it->object)) return &*it;
    return nullptr;
}

void UiSystem::Input() {
    auto& in = world_.GetSystem<input::InputSystem>();
    const auto layout = Layout(in.screenSize);

    // Pads begin their frame before any drag or virtual delta of this frame reaches them.
    for (const auto& p : layout)
        if (auto* pad = p.object->GetComponent<TouchPad>()) pad->BeginFrame();

    for (const auto& e : in.pointerEvents()) {
        switch (e.type) {
            case input::InputEventType::PointerDown:
                PointerDown(e.pointer, e.position, layout);
                break;
            case input::InputEventType::PointerMove:
                PointerMove(e.pointer, e.position, layout);
                break;
            case input::InputEventType::PointerUp:
                PointerUp(e.pointer, e.position, layout);
                break;
            default:
                break;
        }
    }

    // Keys and controller sticks drive the same controls as the fingers.
    const Vector2 move = in.VirtualMove();
    // Turns a rate into this frame's amount: 0.5 over 0.02 s gives 0.01. Unscaled time keeps it
    // independent of the game's time scale.
    const Vector2 orbit = in.VirtualOrbit() * world_.unscaledDeltaTime();
    for (const auto& p : layout) {
        // Sent even when zero, so that letting go of the keys also reaches the joystick.
        if (auto* j = p.object->GetComponent<Joystick>(); j && j->isActiveAndEnabled())
            j->SetVirtualInput(move);
        if (auto* t = p.object->GetComponent<TouchPad>();
            t && t->isActiveAndEnabled() && orbit != Vector2{0, 0})
            t->AddVirtualDelta(orbit);  // already pad units: the same turn on any screen
    }

    // Each action clicks the topmost shown button that answers to it. The targets are
    // chosen before any click so that a click that shows another button (pause shows
    // resume) does not press that one too.
    // A button covered by a blocking panel (the pause panel, the loading screen) does not
    // answer to its key either.
    std::vector<Ref<Button>> targets;
    // Runs before the shortcuts, so the check below can skip a button that Submit or Cancel has
    // already chosen.
    Navigate(layout, targets);
    for (input::InputAction a : in.actionsPressed()) {
        // Filled while walking from front to back, so it holds just the panels met so far. Only a
        // button's centre is tested: one covered at its edge still answers.
        std::vector<Rect> covers;
        for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
            if (auto* p = it->object->GetComponent<Panel>(); p && p->enabled() && p->blocksPointers)
                covers.push_back(it->rect);
            auto* b = it->object->GetComponent<Button>();
            if (!b || b->shortcut != a || !b->interactable || !b->isActiveAndEnabled()) continue;
            const Vector2 c = it->rect.center();
            if (std::any_of(covers.begin(), covers.end(), [&](const Rect& r) { return r.Contains(c); }))
                continue;
            if (std::none_of(targets.begin(), targets.end(),
                             [b](const Ref<Button>& t) { return t.get() == b; }))
                targets.emplace_back(b);
            // Stops even if the button was already a target; otherwise the same key would also
            // click a button behind it.
            break;
        }
    }
    // An earlier click may have removed a later target, hence the test.
    for (auto& b : targets)
        if (b) b->Click();
}

// Walks from the front to gather covering panels, then reverses to drawing order. The results
// point into layout, which must outlive them.
std::vector<const WidgetPlacement*> UiSystem::Candidates(const std::vector<WidgetPlacement>& layout) const {
    std::vector<const WidgetPlacement*> out;
    std::vector<Rect> covers;
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        if (auto* p = it->object->GetComponent<Panel>(); p && p->enabled() && p->blocksPointers)
            covers.push_back(it->rect);
        auto* b = it->object->GetComponent<Button>();
        if (!b || !b->focusable || !b->interactable || !b->isActiveAndEnabled()) continue;
        const Vector2 c = it->rect.center();
        if (std::any_of(covers.begin(), covers.end(), [&](const Rect& r) { return r.Contains(c); })) continue;
        out.push_back(&*it);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

Button* UiSystem::focused() const {
    return focus_.get();
}

std::vector<Button*> UiSystem::FocusCandidates() const {
    std::vector<Button*> out;
    const auto layout = Layout(screenSize());  // the candidates point into it
    for (const WidgetPlacement* p : Candidates(layout)) out.push_back(p->object->GetComponent<Button>());
    return out;
}

// Settles which button has the focus, then applies the commands in turn, each from where the last
// one left off: Right then Submit clicks the button on the right. Clicks are only collected here.
void UiSystem::Navigate(const std::vector<WidgetPlacement>& layout, std::vector<Ref<Button>>& clicks) {
    const auto candidates = Candidates(layout);
    auto buttonOf = [](const WidgetPlacement* p) { return p->object->GetComponent<Button>(); };
    const WidgetPlacement* current = nullptr;
    for (const WidgetPlacement* p : candidates)
        if (buttonOf(p) == focus_.get()) current = p;
    // The focus moves on to the panel in front when the one it was on goes away.
    if (!current) {
        // No break: the last default in drawing order, the frontmost, wins. Without one, the first
        // candidate is taken.
        for (const WidgetPlacement* p : candidates)
            if (buttonOf(p)->defaultFocus) current = p;
        if (!current && !candidates.empty()) current = candidates.front();
    }
    if (focus_ && (!current || buttonOf(current) != focus_.get())) focus_->SetFocused(false);
    focus_ = current ? buttonOf(current) : nullptr;
    if (!current) return;

    for (input::NavCommand cmd : world_.GetSystem<input::InputSystem>().navigation()) {
        if (cmd == input::NavCommand::Submit) {
            clicks.emplace_back(buttonOf(current));
            continue;
        }
        if (cmd == input::NavCommand::Cancel) {
            // Picks the frontmost cancel button and leaves the focus alone.
            for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
                if (buttonOf(*it)->cancel) {
                    clicks.emplace_back(buttonOf(*it));
                    break;
                }
            continue;
        }
        // Screen y grows downwards, so Up is -1.
        const Vector2 dir = cmd == input::NavCommand::Up     ? Vector2{0, -1}
                            : cmd == input::NavCommand::Down ? Vector2{0, 1}
                            : cmd == input::NavCommand::Left ? Vector2{-1, 0}
                                                             : Vector2{1, 0};
        const Vector2 from = current->rect.center();
        const WidgetPlacement* best = nullptr;
        float bestScore = 0;
        for (const WidgetPlacement* p : candidates) {
            if (p == current) continue;
            const Vector2 d = p->rect.center() - from;
            const float along = d.x * dir.x + d.y * dir.y;
            // Drops buttons behind, level with or barely ahead of the current one.
            if (along <= 1) continue;
            // Straight ahead beats a little closer but off to the side.
            const float across = std::abs(d.x * dir.y - d.y * dir.x);
            // Going right, a button at (100, 0) scores 100 and one at (60, 30) scores 60 + 75 =
            // 135, so the first wins. On a tie the earlier in drawing order stays.
            const float score = along + 2.5f * across;
            if (!best || score < bestScore) {
                best = p;
                bestScore = score;
            }
        }
        if (best) current = best;
    }
    if (focus_ && focus_.get() != buttonOf(current)) focus_->SetFocused(false);
    focus_ = buttonOf(current);
    focus_->SetFocused(true);
}

// A press that hits nothing leaves no capture, so its later moves and release are ignored.
void UiSystem::PointerDown(int64_t id, Vector2 pos, const std::vector<WidgetPlacement>& layout) {
    const WidgetPlacement* hit = Hit(layout, pos);
    if (!hit) return;
    captures_[id] = Capture{Ref<GameObject>(hit->object)};
    world_.GetSystem<input::InputSystem>().ClaimPointer(id, !hit->object->GetComponent<TouchPad>());
    // Canvas units, like hit->rect, but measured from the canvas corner, not the widget's.
    const Vector2 local = pos / hit->scaleFactor;
    if (auto* b = hit->object->GetComponent<Button>(); b && b->interactable) {
        b->SetPressed(true);
        // A finger or the mouse moves the keyboard focus along with it.
        if (b->focusable) {
            if (focus_ && focus_.get() != b) focus_->SetFocused(false);
            focus_ = b;
            b->SetFocused(true);
        }
    }
    if (auto* j = hit->object->GetComponent<Joystick>()) j->OnPointerDown(local, hit->rect);
    if (auto* t = hit->object->GetComponent<TouchPad>()) t->OnPointerDown(local);
}

// Goes to the captured widget wherever the pointer now is, so a drag can leave the control. A
// button shows pressed only while the pointer is over it.
void UiSystem::PointerMove(int64_t id, Vector2 pos, const std::vector<WidgetPlacement>& layout) {
    auto it = captures_.find(id);
    if (it == captures_.end() || !it->second.object) return;
    GameObject* o = it->second.object.get();
    const WidgetPlacement* p = Find(layout, o);
    if (!p) return;
    const Vector2 local = pos / p->scaleFactor;
    if (auto* b = o->GetComponent<Button>(); b && b->interactable)
        b->SetPressed(p->screenRect().Contains(pos));
    if (auto* j = o->GetComponent<Joystick>()) j->OnDrag(local, p->rect);
    if (auto* t = o->GetComponent<TouchPad>()) t->OnDrag(local);
}

void UiSystem::PointerUp(int64_t id, Vector2 pos, const std::vector<WidgetPlacement>& layout) {
    auto it = captures_.find(id);
    if (it == captures_.end()) return;
    // Copied because the erase destroys the entry. The capture and claim end even if the object is
    // gone.
    Ref<GameObject> ref = it->second.object;
    captures_.erase(it);
    world_.GetSystem<input::InputSystem>().ClaimPointer(id, false);
    if (!ref) return;
    GameObject* o = ref.get();
    const WidgetPlacement* p = Find(layout, o);
    // Told even when the widget is no longer laid out, so a hidden control is not left held.
    if (auto* j = o->GetComponent<Joystick>()) j->OnPointerUp();
    if (auto* t = o->GetComponent<TouchPad>()) t->OnPointerUp();
    if (auto* b = o->GetComponent<Button>()) {
        // Read before it is cleared on the next line.
        const bool wasPressed = b->isPressed();
        b->SetPressed(false);
        // Released over the button it was pressed on: a click.
        if (wasPressed && p && p->screenRect().Contains(pos)) b->Click();
    }
}

}  // namespace engine::ui
