/*
 * Moves a content object sideways under a drag, then eases it until a chosen child sits at the
 * view's centre. A drag runs beginDrag(), dragBy() and endDrag(), and the last hands the nearest
 * child to centerOn(). That call stores the target and starts the spring, which update() advances
 * a step per frame. The dragging_ and moving_ flags decide whether the pointer or the spring owns
 * the content's position.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace eng {

// Members left out of this list take their defaults, so a copy is at rest and numbers its
// listeners from 1 again. A new authored field must be added here, or copies lose it.
ScrollView::ScrollView(const ScrollView& o)
    : Widget(o),
      content(o.content),
      dragThreshold(o.dragThreshold),
      springStrength(o.springStrength),
      clip(o.clip),
      onCenter(o.onCenter) {}

GameObject* ScrollView::contentObject() const {
    if (GameObject* c = content.get()) return c;
    return transform().childCount() > 0 ? &transform().child(0).gameObject() : nullptr;
}

bool ScrollView::hitTest(Vec2 world) const {
    if (size.x <= 0 || size.y <= 0) return true;
    return contains(world);
}

// Compares horizontal distance only and skips inactive children. On a tie the earlier child wins,
// because a later one must be strictly closer.
GameObject* ScrollView::nearestChild() const {
    GameObject* c = contentObject();
    if (!c) return nullptr;
    const float cx = transform().position().x;
    GameObject* best = nullptr;
    float bestD = 0;
    for (int i = 0; i < c->transform().childCount(); ++i) {
        GameObject& child = c->transform().child(i).gameObject();
        if (!child.activeSelf()) continue;
        const float d = std::fabs(child.transform().position().x - cx);
        if (!best || d < bestD) best = &child, bestD = d;
    }
    return best;
}

// Accepts direct children of the content only; a deeper descendant is refused and the current
// target stays.
bool ScrollView::centerOn(GameObject* child) {
    GameObject* c = contentObject();
    if (!child || !c || child->transform().parent() != &c->transform()) {
        log::warning("scroll view '" + gameObject().name + "' can only centre on a child of its content");
        return false;
    }
    centered_ = Ref<GameObject>(child);
    moving_ = true;
    // Copies: a listener may add or remove listeners.
    const auto listeners = listeners_;
    const auto calls = onCenter;
    // Checked before each call, since a listener may cause the centred object to go away.
    for (const auto& l : listeners)
        if (centered_) l.fn(*child);
    for (const MethodCall& m : calls) m.invoke();
    return true;
}

int ScrollView::addCenterListener(std::function<void(GameObject&)> listener) {
    listeners_.push_back({nextListener_, std::move(listener)});
    return nextListener_++;
}

void ScrollView::removeCenterListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ScrollView::beginDrag() {
    dragging_ = true;
    moving_ = false;
}

void ScrollView::dragBy(float dx) {
    if (GameObject* c = contentObject()) c->transform().translate({dx, 0, 0});
}

// With no active child nothing is centred, and the content stays where it was dropped because
// beginDrag() already stopped the spring.
void ScrollView::endDrag() {
    dragging_ = false;
    if (GameObject* n = nearestChild()) centerOn(n);
}

void ScrollView::update() {
    // Pointers are applied first, so a drag or release from this frame already decides whether the
    // spring runs below.
    if (auto* ui = world().system<UISystem>()) ui->dispatch(world());
    if (dragging_ || !moving_) return;
    GameObject* target = centered_.get();
    GameObject* c = contentObject();
    if (!target || !c) {
        moving_ = false;
        return;
    }
    // Follows the child itself, so a grid laid out again mid-spring still ends on it.
    const float gap = transform().position().x - target->transform().position().x;
    const float dt = world().time().unscaledDeltaTime();
    // Exponential easing covers the same share of the gap in a given time at any frame rate. With
    // strength 10 and a step of 1/60 s the share is about 0.15, so a gap of 100 shrinks by about
    // 15.
    float step = gap * (1.0f - std::exp(-springStrength * dt));
    // Easing alone never quite arrives, so once less than half a unit would remain the step takes
    // the whole gap and the spring stops.
    if (std::fabs(gap - step) < 0.5f) {
        step = gap;
        moving_ = false;
    }
    c->transform().translate({step, 0, 0});
}

TRAPLINE_REGISTER(ScrollView) {
    t.base<Widget>();
    t.field("content", &ScrollView::content);
    t.field("dragThreshold", &ScrollView::dragThreshold);
    t.field("springStrength", &ScrollView::springStrength);
    t.field("clip", &ScrollView::clip);
    t.field("onCenter", &ScrollView::onCenter);
}

}  // namespace eng
