#pragma once
// Hands pointers and scripted presses to buttons and scroll views. Input is
// sampled at the start of the frame; the UI acts on it in the update phase,
// when the first UI component updates, so button handlers run beside the
// other update handlers and never before the fixed steps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/system.h"
#include "engine/input/input.h"

namespace eng {

class Button;
class GameObject;
class ScrollView;
class World;

class UISystem : public System {
public:
    /// Pointer id of presses that come through `button:PATH` events.
    static constexpr int kScriptPointer = -100;

    /// Routes the world's Input button events (`button:PATH`) here when there is an Input.
    explicit UISystem(World& world);

    /// Applies this frame's pointer events and scripted presses (once a frame).
    void dispatch(World& world);
    /// Queues a scripted press of the button at `path`; false (logged) when there is
    /// no such button or it cannot be pressed now.
    bool route(const std::string& path, ButtonAction action);
    /// Drops the pointers held on `button` (it went away).
    void forget(Button& button);

    struct Hit {
        GameObject* object = nullptr;  // the topmost widget under the point
        Button* button = nullptr;      // the nearest pressable button at or above it
        ScrollView* scroll = nullptr;  // the nearest scroll view at or above it
    };
    /// What a pointer at `ui` (UI units) would touch.
    Hit hitTest(World& world, Vec2 ui);

private:
    /// What a press hit, judged before this frame's handlers changed the screen.
    struct DownHit {
        Ref<Button> button;
        Ref<ScrollView> scroll;
        bool any = false;
    };
    void pointer(const PointerEvent& e, const DownHit* down);
    World& world_;
    int64_t dispatched_ = -1;
    struct Routed {
        Ref<Button> button;
        ButtonAction action;
    };
    std::vector<Routed> routed_;
    struct Capture {
        int id;
        Ref<Button> button;
        Ref<ScrollView> scroll;
        Vec2 start, last;
        bool dragging;
    };
    std::vector<Capture> captures_;
};

/// A UISystem on `world` (what the boot hook does for every run).
UISystem& installUI(World& world);

}  // namespace eng
