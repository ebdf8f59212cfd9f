#pragma once
// Keys, pointers and on-screen buttons as the game reads them in a frame.
// Events are queued between frames (by SDL in a window, by the input script
// headless) and applied all together when the frame begins.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"

namespace eng {

enum class Key { Left, Right, Up, Down, Space, Q, L, O, P, H, Escape, Fullscreen, Count };

/// "left", "space", "escape", ...; nullopt when unknown.
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    int id = 0;  // finger or mouse; several may be down at once
    PointerPhase phase = PointerPhase::Down;
    Vec2 ui;     // position in virtual UI units (origin at the centre, y up)
};

enum class ButtonAction { Down, Up, Tap };

class Input : public System {
public:
    /// Held through this frame.
    bool held(Key k) const { return held_[idx(k)]; }
    /// Went down in this frame.
    bool pressed(Key k) const { return pressed_[idx(k)]; }
    /// Went up in this frame.
    bool released(Key k) const { return released_[idx(k)]; }
    /// Pointer events of this frame, in order.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerFrame_; }

    // --- feeding (any time between frames, main thread)
    void queueKey(Key k, bool down) { pending_.push_back({Event::KeyE, k, down, {}, {}, {}}); }
    void queuePointer(PointerEvent e) { pending_.push_back({Event::PointerE, Key::Count, false, e, {}, {}}); }
    /// An on-screen button by its object path; the UI layer routes it.
    void queueButton(std::string path, ButtonAction a) {
        pending_.push_back({Event::ButtonE, Key::Count, false, {}, std::move(path), a});
    }
    /// Set by the UI layer: presses the button at `path`; false when there is none.
    std::function<bool(const std::string& path, ButtonAction)> buttonRouter;
    /// Forget everything held (the app went to the background).
    void releaseAll();
    /// Forgets this frame's presses and pointer events (something else took
    /// them, e.g. a full-screen ad's own loop); what is held stays held.
    void dropFrame();

    void beginFrame(World&) override;

private:
    struct Event {
        enum Kind { KeyE, PointerE, ButtonE } kind;
        Key key;
        bool down;
        PointerEvent pointer;
        std::string path;
        ButtonAction action;
    };
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    std::vector<Event> pending_;
    std::vector<PointerEvent> pointerFrame_;
};

}  // namespace eng
