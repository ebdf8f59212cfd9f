#pragma once
// An on-screen button: pressed while any pointer (finger, mouse, or a
// scripted press) holds it, so a held move button and a tapped jump button
// work at the same time. Each edge runs its bound calls in the update phase:
// onPress when the first pointer goes down on it, onRelease when the last
// one lets go, onClick when that release happens over the button.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/method_call.h"
#include "engine/core/type_registry.h"

namespace eng {

class Button : public Component {
    TRAPLINE_COMPONENT(Button)
public:
    std::vector<MethodCall> onPress, onRelease, onClick;
    /// Code-side listeners, run after the bindings of the same edge.
    std::function<void()> onPressCallback, onReleaseCallback, onClickCallback;
    /// False: pointers pass it by and scripted presses are refused.
    bool interactable = true;
    /// Hit area in local units; 0 by 0: the object's widget rectangle.
    Vec2 size{0, 0};
    /// The pressed look: the button's subtree drawn with this tint and scale.
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    float pressedScale = 0.94f;

    Button() = default;
    /// Copies what is authored; a copy starts released.
    Button(const Button& o);

    bool isPressed() const { return !pointers_.empty(); }
    /// Pointers holding it now.
    int pressCount() const { return static_cast<int>(pointers_.size()); }
    /// The world (UI) point is on the hit area.
    bool hitTest(Vec2 world) const;
    bool canPress() const { return interactable && isActiveAndEnabled(); }

    // --- driven by the UI system (pointer ids; a script press has its own id)
    /// False when it cannot be pressed now.
    bool pointerDown(int pointer);
    /// `over`: the pointer left over the button (a click).
    void pointerUp(int pointer, bool over);
    /// Lets go without a click (a drag took the pointer).
    void pointerCancel(int pointer) { pointerUp(pointer, false); }

    void update() override;
    /// A button hidden while held is released (onRelease, no click).
    void onDisable() override;

private:
    void run(const std::vector<MethodCall>& calls, const std::function<void()>& callback);
    std::vector<int> pointers_;
};

}  // namespace eng
