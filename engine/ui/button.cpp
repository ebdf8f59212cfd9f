/*
 * Turns pointer presses into button events by keeping the ids of the pointers that hold the
 * button. The first id to arrive fires the press handlers, and the last to leave fires release and
 * then, if it left over the button, click. Disabling a held button takes the same release path
 * without a click.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget.h"

namespace eng {

Button::Button(const Button& o)
    : Component(o),
      onPress(o.onPress),
      onRelease(o.onRelease),
      onClick(o.onClick),
      onPressCallback(o.onPressCallback),
      onReleaseCallback(o.onReleaseCallback),
      onClickCallback(o.onClickCallback),
      interactable(o.interactable),
      size(o.size),
      pressedColor(o.pressedColor),
      pressedScale(o.pressedScale) {}

// A size positive on both axes takes precedence over the widget, and its edges count as hits: a
// width of 100 accepts local x from -50 to 50.
bool Button::hitTest(Vec2 world) const {
    const Vec2 local = transform().inverseTransformPoint(Vec3(world)).xy();
    if (size.x > 0 && size.y > 0) return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
    if (auto* w = getComponent<Widget>()) return w->containsLocal(local);
    return false;
}

void Button::run(const std::vector<MethodCall>& calls, const std::function<void()>& callback) {
    // Copies: a handler may rebind or destroy the button.
    const auto bound = calls;
    const auto cb = callback;
    for (const MethodCall& c : bound) c.invoke();
    if (cb) cb();
}

bool Button::pointerDown(int pointer) {
    if (!canPress()) return false;
    // A repeated press of a held id succeeds without a second entry, so one pointerUp is enough to
    // let it go.
    if (std::find(pointers_.begin(), pointers_.end(), pointer) != pointers_.end()) return true;
    pointers_.push_back(pointer);
    if (pointers_.size() == 1) run(onPress, onPressCallback);
    return true;
}

void Button::pointerUp(int pointer, bool over) {
    auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
    if (it == pointers_.end()) return;
    // Removed before the handlers run, so isPressed() is already false inside onRelease.
    pointers_.erase(it);
    if (!pointers_.empty()) return;
    run(onRelease, onReleaseCallback);
    if (over) run(onClick, onClickCallback);
}

void Button::update() {
    if (auto* ui = world().system<UISystem>()) ui->dispatch(world());
}

void Button::onDisable() {
    if (pointers_.empty()) return;
    // Emptied first, so a later pointerUp for one of these ids returns early and onRelease cannot
    // run twice.
    pointers_.clear();
    if (auto* ui = world().system<UISystem>()) ui->forget(*this);
    run(onRelease, onReleaseCallback);
}

TRAPLINE_REGISTER(Button) {
    t.field("onPress", &Button::onPress);
    t.field("onRelease", &Button::onRelease);
    t.field("onClick", &Button::onClick);
    t.field("interactable", &Button::interactable);
    t.field("size", &Button::size);
    t.field("pressedColor", &Button::pressedColor);
    t.field("pressedScale", &Button::pressedScale);
}

}  // namespace eng
