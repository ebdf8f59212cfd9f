#pragma once
// Turns SDL events into the engine's input: keys, the mouse and fingers as
// pointers in UI units, and game controllers (hot-plugged) as the same keys:
// d-pad or left stick left/right, south button = space, d-pad down = down,
// start = escape. A key held by two sources is released when both let go.
#include <array>
#include <cstdint>
#include <map>

#include "engine/core/math.h"
#include "engine/input/input.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace eng {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Feeds `input` from `e`; the window is `width` by `height` in SDL's window
    /// coordinates (mouse positions). False when the event is not input.
    bool handle(const SDL_Event& e, Input& input, int width, int height);
    /// Everything held is let go (the app went to the background).
    void releaseAll(Input& input);
    /// Window coordinates to UI units (800 tall, origin at the centre, y up).
    static Vec2 toUI(float x, float y, int width, int height);
    size_t controllerCount() const { return pads_.size(); }

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::array<bool, kKeys> held{};
    };
    void set(Input& input, std::array<bool, kKeys>& source, Key k, bool down);
    void padChanged(Input& input, Pad& pad, Key k, bool down) { set(input, pad.held, k, down); }
    bool anyHeld(Key k) const;
    std::array<bool, kKeys> keyboard_{};
    std::array<bool, kKeys> sent_{};
    std::map<int32_t, Pad> pads_;         // by joystick instance id
    std::map<int64_t, int> fingers_;      // SDL finger id -> pointer id
    int nextFinger_ = 1;
    bool mouseDown_ = false;
};

}  // namespace eng
