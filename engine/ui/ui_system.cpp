/*
 * Turns pointer events and scripted presses into calls on buttons and scroll views. dispatch()
 * runs once per frame: it hit-tests the new presses, plays the queued scripted ones, then feeds
 * each event to pointer(). A press that lands on something creates a capture in captures_, which
 * ties later moves and the release to the same button and scroll view wherever the pointer goes. A
 * capture starts as a possible click and becomes a drag once it passes the scroll view's
 * threshold, which cancels the button.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/boot.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace eng {

namespace {

// Active canvases in drawing order (a canvas inside another belongs to it).
std::vector<Canvas*> canvases(const World& world) {
    std::vector<std::pair<Canvas*, int>> found;
    int seq = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (auto* c = o.getComponent<Canvas>()) {
            if (c->enabled()) found.push_back({c, seq++});
            // Returning even for a disabled canvas leaves out its whole subtree, including
            // canvases nested in it.
            return;
        }
        for (int i = 0; i < o.transform().childCount(); ++i) {
            GameObject& ch = o.transform().child(i).gameObject();
            if (ch.activeSelf()) walk(ch);
        }
    };
    for (auto& r : world.roots())
        if (r->activeInHierarchy()) walk(*r);
    // The stable sort keeps hierarchy order among canvases with equal sortingOrder.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
    std::vector<Canvas*> out;
    for (auto& f : found) out.push_back(f.first);
    return out;
}

bool catches(GameObject& o, Vec2 ui) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        if (!c.enabled()) continue;
        // Tested before Widget because a scroll view is one too, and the widget branch would
        // reject the zero size that here means the whole screen.
        if (auto* s = dynamic_cast<ScrollView*>(&c)) {
            if (s->hitTest(ui)) return true;
        } else if (auto* w = dynamic_cast<Widget*>(&c)) {
            if (w->raycastTarget && w->size.x > 0 && w->size.y > 0 && w->contains(ui)) return true;
        } else if (auto* b = dynamic_cast<Button*>(&c)) {
            if (b->size.x > 0 && b->size.y > 0 && b->hitTest(ui)) return true;
        }
    }
    return false;
}

// The last object in drawing order under the point: the one on top.
void topmost(GameObject& o, Vec2 ui, GameObject*& top) {
    // Children are visited after their parent and overwrite the result, so the last match in the
    // walk remains.
    if (catches(o, ui)) top = &o;
    for (int i = 0; i < o.transform().childCount(); ++i) {
        GameObject& ch = o.transform().child(i).gameObject();
        if (ch.activeSelf()) topmost(ch, ui, top);
    }
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) {
    // The stored function keeps a pointer to this system, so the system must outlive its use by
    // the input.
    if (auto* input = world.system<Input>())
        input->buttonRouter = [this](const std::string& path, ButtonAction a) { return route(path, a); };
}

bool UISystem::route(const std::string& path, ButtonAction action) {
    GameObject* o = world_.findByPath(path);
    Button* b = o ? o->getComponent<Button>() : nullptr;
    if (!b) {
        log::warning("button:" + path + ": " + (o ? "the object has no button" : "no such object"));
        return false;
    }
    // A release is let through for a button that can no longer be pressed, so one disabled while
    // held can still be let go.
    if (action != ButtonAction::Up && !b->canPress()) {
        log::warning("button:" + path + ": the button is hidden or not interactable");
        return false;
    }
    routed_.push_back({Ref<Button>(b), action});
    return true;
}

// Only the button is cleared; the capture stays, so the same pointer can still drag its scroll
// view.
void UISystem::forget(Button& button) {
    for (auto& c : captures_)
        if (c.button.get() == &button) c.button.reset();
}

UISystem::Hit UISystem::hitTest(World& world, Vec2 ui) {
    Hit hit;
    GameObject* top = nullptr;
    Canvas* topCanvas = nullptr;
    for (Canvas* c : canvases(world)) {
        GameObject* t = nullptr;
        topmost(c->gameObject(), ui, t);
        // Canvases come in drawing order, so a later one with a hit replaces an earlier one.
        if (t) top = t, topCanvas = c;
    }
    if (!top) return hit;
    hit.object = top;
    // Climbs from the object hit to its canvas, taking the first pressable button and first
    // enabled scroll view. They may sit on different objects, as with a button inside a scrolled
    // list.
    for (GameObject* o = top; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (!hit.button)
            if (auto* b = o->getComponent<Button>(); b && b->canPress()) hit.button = b;
        if (!hit.scroll)
            if (auto* s = o->getComponent<ScrollView>(); s && s->enabled()) hit.scroll = s;
        if (o == &topCanvas->gameObject()) break;
    }
    return hit;
}

void UISystem::dispatch(World& world) {
    const int64_t frame = world.time().frameCount();
    if (dispatched_ == frame) return;
    // Marked before any handler runs, so a nested call in the same frame returns at once.
    dispatched_ = frame;
    Input* input = world.system<Input>();
    // A copy: handlers may feed the input again.
    const std::vector<PointerEvent> events = input ? input->pointerEvents() : std::vector<PointerEvent>{};
    // A press belongs to what the player saw under the pointer when it went
    // down: every press of this frame is judged against the screen as the last
    // frame left it, before a click of this frame opens or moves anything.
    std::vector<DownHit> downs(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].phase != PointerPhase::Down) continue;
        const Hit hit = hitTest(world, events[i].ui);
        downs[i] = {Ref<Button>(hit.button), Ref<ScrollView>(hit.scroll), hit.object != nullptr};
    }
    // The queue is taken out first, so presses routed by a handler wait for the next dispatch
    // instead of changing the list being walked.
    auto routed = std::move(routed_);
    routed_.clear();
    for (auto& r : routed) {
        Button* b = r.button.get();
        if (!b) continue;
        // An action that is neither Up nor Down passes both tests and gives a full press and
        // release.
        if (r.action != ButtonAction::Up) b->pointerDown(kScriptPointer);
        if (r.action != ButtonAction::Down) b->pointerUp(kScriptPointer, true);
    }
    for (size_t i = 0; i < events.size(); ++i) pointer(events[i], events[i].phase == PointerPhase::Down ? &downs[i] : nullptr);
}

void UISystem::pointer(const PointerEvent& e, const DownHit* down) {
    auto it = std::find_if(captures_.begin(), captures_.end(), [&](const Capture& c) { return c.id == e.id; });
    if (e.phase == PointerPhase::Down) {
        if (it != captures_.end()) {
            // A lost release: let go of what that pointer held first.
            if (Button* b = it->button.get()) b->pointerCancel(e.id);
            if (ScrollView* s = it->scroll.get(); s && it->dragging) s->endDrag();
            captures_.erase(it);
        }
        // A press on nothing leaves no capture, so its later moves and release are ignored.
        if (!down || !down->any) return;
        Capture c{e.id, down->button, down->scroll, e.ui, e.ui, false};
        // What an earlier event of this frame hid takes nothing.
        if (Button* b = c.button.get(); b && !b->pointerDown(e.id)) c.button.reset();
        if (ScrollView* s = c.scroll.get(); s && !s->isActiveAndEnabled()) c.scroll.reset();
        captures_.push_back(c);
        return;
    }
    if (it == captures_.end()) return;
    Capture& c = *it;
    if (e.phase == PointerPhase::Move) {
        ScrollView* s = c.scroll.get();
        // Only sideways travel counts. With threshold 12, a press at 100 that moves to 115 starts
        // a drag and shifts the content by the full 15; a next move to 118 adds 3.
        if (s && !c.dragging && std::fabs(e.ui.x - c.start.x) > s->dragThreshold) {
            c.dragging = true;
            s->beginDrag();
            if (Button* b = c.button.get()) b->pointerCancel(e.id);
            c.button.reset();
            s->dragBy(e.ui.x - c.start.x);
        } else if (s && c.dragging) {
            s->dragBy(e.ui.x - c.last.x);
        }
        c.last = e.ui;
        return;
    }
    // Up
    Capture done = c;
    // Works on a copy and erases the capture before the callbacks, which may themselves change
    // captures_.
    captures_.erase(it);
    if (done.dragging) {
        if (ScrollView* s = done.scroll.get()) {
            // The release may lie beyond the last move, so the remaining distance is applied
            // before the snap target is chosen.
            s->dragBy(e.ui.x - done.last.x);
            s->endDrag();
        }
    } else if (Button* b = done.button.get()) {
        // The second argument tells the button whether the pointer was still over it on release.
        b->pointerUp(e.id, b->hitTest(e.ui));
    }
}

UISystem& installUI(World& world) {
    // An existing system is reused, so repeated calls do not add another.
    if (auto* ui = world.system<UISystem>()) return *ui;
    return *world.addSystem(std::make_unique<UISystem>(world));
}

namespace {
const bool kBooted = [] {
    boot::addHook(12, "ui", [](World& world, const BootOptions&) { installUI(world); });
    return true;
}();
}  // namespace

}  // namespace eng
