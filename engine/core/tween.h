#pragma once
// Tweens interpolate a value of their object from `from` to `to` over
// `duration` seconds. A tween plays while it is enabled; by default it counts
// real frame time, so panels animate while the game is frozen.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/method_call.h"
#include "engine/core/named_enum.h"
#include "engine/core/type_registry.h"

namespace eng {

class Tween : public Component {
    TRAPLINE_COMPONENT(Tween)
public:
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };

    /// Seconds for one pass; 0 finishes at once.
    float duration = 1.0f;
    /// Seconds before the tween moves after each play.
    float delay = 0.0f;
    Curve curve;
    /// True: real frame time (runs at time scale 0); false: game time.
    bool ignoreTimeScale = true;
    Style style = Style::Once;
    /// Called in order when a Once tween reaches its end.
    std::vector<MethodCall> onFinished;
    /// Called after the bindings (for code that plays the tween).
    std::function<void()> onFinishedCallback;

    void playForward() { play(true); }
    void playReverse() { play(false); }
    /// Sets the direction, enables the tween, restarts its delay and applies at once.
    void play(bool forward);
    /// Puts the factor at the start of the current direction and applies it;
    /// neither starts nor stops the tween.
    void resetToBeginning();
    /// Sets the factor (0 at `from`, 1 at `to`) and applies it.
    void sample(float factor);
    float factor() const { return factor_; }
    bool forward() const { return direction_ > 0; }

    void start() override;
    void update() override;

protected:
    /// `t` is the curve's value: 0 at `from`, 1 at `to` (it may overshoot).
    virtual void apply(float t) = 0;

private:
    void tick(float dt);
    void finish();
    float factor_ = 0;
    float direction_ = 1;
    float delayLeft_ = 0;
};

/// Data names of the styles: "once", "loop", "pingPong" (numbers 0, 1, 2 still read).
template <>
struct EnumNames<Tween::Style> {
    static constexpr std::array names{"once", "loop", "pingPong"};
};
template <>
struct FieldTraits<Tween::Style> : NamedEnumTraits<Tween::Style> {};

class TweenPosition : public Tween {
    TRAPLINE_COMPONENT(TweenPosition)
public:
    Vec3 from, to;
    /// False: the local position.
    bool worldSpace = false;

protected:
    void apply(float t) override;
};

class TweenScale : public Tween {
    TRAPLINE_COMPONENT(TweenScale)
public:
    Vec3 from{1, 1, 1}, to{1, 1, 1};

protected:
    void apply(float t) override;
};

/// Degrees about z, interpolated as numbers (0 to 720 turns twice).
class TweenRotation : public Tween {
    TRAPLINE_COMPONENT(TweenRotation)
public:
    float from = 0, to = 0;

protected:
    void apply(float t) override;
};

/// Acts on everything the object (and, by default, its children) draws.
class TweenAlpha : public Tween {
    TRAPLINE_COMPONENT(TweenAlpha)
public:
    float from = 1, to = 1;
    bool includeChildren = true;

protected:
    void apply(float t) override;
};

class TweenColor : public Tween {
    TRAPLINE_COMPONENT(TweenColor)
public:
    Color from, to;
    bool includeChildren = false;

protected:
    void apply(float t) override;
};

}  // namespace eng
