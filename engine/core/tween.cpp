/*
 * Animates a value from one end to the other by moving factor_ between 0 and 1 and passing it
 * through a curve. Each update() calls tick(), which uses up the delay, advances factor_ according
 * to direction and style, and calls sample(); that hands the curve's result to the apply() of the
 * concrete tween. A Once tween that runs past its end disables itself and then fires its
 * callbacks. The registrations at the end bind names to the fields and methods.
 */
#include "engine/core/tween.h"

#include <cmath>

#include "engine/core/tintable.h"
#include "engine/core/world.h"

namespace eng {

// factor_ is left alone, so reversing halfway continues from the present value. The zero tick
// applies that value at once if there is no delay.
void Tween::play(bool forward) {
    direction_ = forward ? 1.0f : -1.0f;
    delayLeft_ = delay;
    setEnabled(true);
    tick(0);
}

void Tween::resetToBeginning() {
    // The beginning depends on direction: a tween set to run backwards resets to 1.
    factor_ = direction_ > 0 ? 0.0f : 1.0f;
    delayLeft_ = delay;
    sample(factor_);
}

void Tween::sample(float f) {
    factor_ = f;
    apply(curve.evaluate(f));
}

void Tween::start() {
    delayLeft_ = delay;
    tick(0);
}

void Tween::update() { tick(ignoreTimeScale ? time().unscaledDeltaTime() : time().deltaTime()); }

void Tween::tick(float dt) {
    if (!enabled()) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Time beyond the delay goes into the motion: with 0.25 s left and a dt of 0.5, the tween
        // moves on by 0.25 s.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // Jumps straight to the end and avoids dividing by zero. Styles other than Once stay enabled
    // and sample the end again on each tick.
    if (duration <= 0) {
        factor_ = direction_ > 0 ? 1.0f : 0.0f;
        if (style == Style::Once) {
            sample(factor_);
            finish();
        } else {
            sample(factor_);
        }
        return;
    }
    factor_ += direction_ * dt / duration;
    switch (style) {
        case Style::Once:
            // Landing exactly on 1 does not finish the tween; the next tick that moves it does.
            if (factor_ > 1.0f || factor_ < 0.0f) {
                sample(std::clamp(factor_, 0.0f, 1.0f));
                finish();
                // Nothing may follow finish(), whose callbacks can restart the tween or destroy
                // its object.
                return;
            }
            break;
        case Style::Loop:
            // Wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
            factor_ -= std::floor(factor_);
            break;
        case Style::PingPong:
            if (factor_ > 1.0f) {
                factor_ = 2.0f - factor_;
                direction_ = -direction_;
            } else if (factor_ < 0.0f) {
                factor_ = -factor_;
                direction_ = -direction_;
            }
            // Catches a step longer than a whole leg: 2.5 reflects to -0.5 and is held at 0.
            factor_ = std::clamp(factor_, 0.0f, 1.0f);
            break;
    }
    sample(factor_);
}

void Tween::finish() {
    // Disabled before the callbacks run, so one that plays the tween again is not undone.
    setEnabled(false);
    // Copies: a binding may replace this tween's lists or destroy its object.
    auto calls = onFinished;
    auto callback = onFinishedCallback;
    for (auto& c : calls) c.invoke();
    if (callback) callback();
}

void TweenPosition::apply(float t) {
    // t is not clamped here, so a curve value of 1.1 goes a tenth of the way past the end.
    const Vec3 v = from + (to - from) * t;
    if (worldSpace) transform().setPosition(v);
    else transform().setLocalPosition(v);
}

void TweenScale::apply(float t) { transform().setLocalScale(from + (to - from) * t); }

// Plain interpolation of degrees, not the shortest turn: 350 to 10 goes back through 340 degrees.
void TweenRotation::apply(float t) { transform().setLocalRotation(from + (to - from) * t); }

namespace {
// Visits the object's own components first, then its descendants depth first if asked.
template <class F>
void forEachTintable(GameObject& o, bool children, F&& f) {
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* t = dynamic_cast<Tintable*>(&o.componentAt(i))) f(*t);
    if (!children) return;
    for (int i = 0; i < o.transform().childCount(); ++i)
        forEachTintable(o.transform().child(i).gameObject(), true, f);
}
}  // namespace

void TweenAlpha::apply(float t) {
    const float a = from + (to - from) * t;
    forEachTintable(gameObject(), includeChildren, [a](Tintable& d) {
        // Read back first so each target keeps its own red, green and blue.
        Color c = d.tint();
        c.a = a;
        d.setTint(c);
    });
}

void TweenColor::apply(float t) {
    const Color c{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                  from.a + (to.a - from.a) * t};
    // Overwrites alpha too, unlike TweenAlpha, which leaves the colour alone.
    forEachTintable(gameObject(), includeChildren, [c](Tintable& d) { d.setTint(c); });
}

TRAPLINE_REGISTER(Tween) {
    t.field("duration", &Tween::duration);
    t.field("delay", &Tween::delay);
    t.field("curve", &Tween::curve);
    t.field("ignoreTimeScale", &Tween::ignoreTimeScale);
    t.field("style", &Tween::style);
    t.field("onFinished", &Tween::onFinished);
    t.method("PlayForward", &Tween::playForward);
    t.method("PlayReverse", &Tween::playReverse);
    t.method("ResetToBeginning", &Tween::resetToBeginning);
}

TRAPLINE_REGISTER(TweenPosition) {
    t.base<Tween>();
    t.field("from", &TweenPosition::from);
    t.field("to", &TweenPosition::to);
    t.field("worldSpace", &TweenPosition::worldSpace);
}

TRAPLINE_REGISTER(TweenScale) {
    t.base<Tween>();
    t.field("from", &TweenScale::from);
    t.field("to", &TweenScale::to);
}

TRAPLINE_REGISTER(TweenRotation) {
    t.base<Tween>();
    t.field("from", &TweenRotation::from);
    t.field("to", &TweenRotation::to);
}

TRAPLINE_REGISTER(TweenAlpha) {
    t.base<Tween>();
    t.field("from", &TweenAlpha::from);
    t.field("to", &TweenAlpha::to);
    t.field("includeChildren", &TweenAlpha::includeChildren);
}

TRAPLINE_REGISTER(TweenColor) {
    t.base<Tween>();
    t.field("from", &TweenColor::from);
    t.field("to", &TweenColor::to);
    t.field("includeChildren", &TweenColor::includeChildren);
}

}  // namespace eng
