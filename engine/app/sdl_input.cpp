/*
 * Translates SDL events into queued keys and pointers while tracking what each device holds. The
 * keyboard and each pad have their own held flags, and set() merges them so that the input hears
 * only of changes in the combined state. The mouse is pointer 0, and fingers get ids from 1 up for
 * as long as they touch. releaseAll() empties this state in one go, after which late moves and
 * releases of forgotten fingers are ignored.
 */
#include "engine/app/sdl_input.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/view.h"

namespace eng {

namespace {

// Stick axes run from -32768 to 32767. A direction is pressed beyond 16000 and let go at 10000 or
// less.
constexpr Sint16 kStickOn = 16000, kStickOff = 10000;

bool keyOf(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_q: out = Key::Q; return true;
        case SDLK_l: out = Key::L; return true;
        case SDLK_o: out = Key::O; return true;
        case SDLK_p: out = Key::P; return true;
        case SDLK_h: out = Key::H; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_F11: out = Key::Fullscreen; return true;
        default: return false;
    }
}

bool padKeyOf(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::Right; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::Down; return true;
        case SDL_CONTROLLER_BUTTON_A: out = Key::Space; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Key::Escape; return true;
        default: return false;
    }
}

}  // namespace

SdlInput::~SdlInput() {
    // pads_ owns the open controllers: they are closed here or when the device is removed.
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

Vec2 SdlInput::toUI(float x, float y, int width, int height) {
    // One scale, taken from the height, serves both axes, so nothing is stretched. In a 1600 by
    // 400 window with 800 units of height it is 2, and the point (1200, 100) becomes (800, 200).
    // The lower limit of 1 avoids dividing by zero.
    const float k = kUIHeight / static_cast<float>(std::max(1, height));
    return {(x - width * 0.5f) * k, (height * 0.5f - y) * k};
}

bool SdlInput::anyHeld(Key k) const {
    const size_t i = static_cast<size_t>(k);
    if (keyboard_[i]) return true;
    for (auto& [id, pad] : pads_)
        if (pad.held[i]) return true;
    return false;
}

void SdlInput::set(Input& input, std::array<bool, kKeys>& source, Key k, bool down) {
    const size_t i = static_cast<size_t>(k);
    // The source has to change before anyHeld() looks at all of them. With Left held on the
    // keyboard and a pad, letting go of the keyboard queues nothing, and the pad's release then
    // queues the key up.
    source[i] = down;
    const bool now = anyHeld(k);
    if (now != sent_[i]) {
        sent_[i] = now;
        input.queueKey(k, now);
    }
}

void SdlInput::releaseAll(Input& input) {
    keyboard_.fill(false);
    for (auto& [id, pad] : pads_) pad.held.fill(false);
    for (size_t i = 0; i < kKeys; ++i) {
        // sent_ is what the input was last told, so only keys it believes are down get a release.
        if (sent_[i]) input.queueKey(static_cast<Key>(i), false);
        sent_[i] = false;
    }
    input.releaseAll();
    // Fingers and the mouse let go too, so held buttons release.
    for (auto& [sdlId, id] : fingers_) input.queuePointer({id, PointerPhase::Up, {1e6f, 1e6f}});
    fingers_.clear();
    // The release is placed far outside the UI, so it does not land on the button being held.
    if (mouseDown_) input.queuePointer({0, PointerPhase::Up, {1e6f, 1e6f}});
    mouseDown_ = false;
}

bool SdlInput::handle(const SDL_Event& e, Input& input, int width, int height) {
    Key k{};
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats count as handled but change nothing, while a key without a mapping returns
            // false.
            if (e.key.repeat || !keyOf(e.key.keysym.sym, k)) return e.key.repeat != 0;
            set(input, keyboard_, k, e.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can make mouse events out of touches. The fingers arrive as events of their own,
            // so these copies would press everything twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            input.queuePointer({0, mouseDown_ ? PointerPhase::Down : PointerPhase::Up,
                                toUI(static_cast<float>(e.button.x), static_cast<float>(e.button.y), width, height)});
            return true;
        case SDL_MOUSEMOTION:
            // The pointer moves only while the button is down; hovering is not reported.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            input.queuePointer({0, PointerPhase::Move, toUI(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), width, height)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A touchpad's fingers steer the mouse pointer; their positions are
            // on the pad, not on the screen, so only touch screens touch the UI.
            if (SDL_GetTouchDeviceType(e.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return true;
            const int64_t fid = static_cast<int64_t>(e.tfinger.fingerId);
            auto it = fingers_.find(fid);
            // Only a press creates an entry. A move or release of an unknown finger, such as one
            // releaseAll() forgot, is swallowed on the next line.
            if (e.type == SDL_FINGERDOWN && it == fingers_.end()) it = fingers_.emplace(fid, nextFinger_++).first;
            if (it == fingers_.end()) return true;
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // coordinates first: 0.5 in a width of 1280 is 640.
            const Vec2 ui = toUI(e.tfinger.x * width, e.tfinger.y * height, width, height);
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            input.queuePointer({it->second, phase, ui});
            // Erased only after queuing, which still needs the pointer id. The next touch gets a
            // new id even if SDL reuses its own.
            if (phase == PointerPhase::Up) fingers_.erase(it);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                log::warning(std::string("cannot open a game controller: ") + SDL_GetError());
                return true;
            }
            // In the added event "which" is a device index, but in the removed, button and axis
            // events it is the instance id, so the pads are stored under the latter.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) {
                SDL_GameControllerClose(c);  // already open (added at start and again by the event)
                return true;
            }
            pads_[id].controller = c;
            const char* name = SDL_GameControllerName(c);
            log::info(std::string("game controller connected: ") + (name ? name : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return true;
            // The keys are let go while the pad is still in the map, which keeps sent_ in step and
            // leaves down a key that another device also holds.
            for (size_t i = 0; i < kKeys; ++i)
                if (it->second.held[i]) padChanged(input, it->second, static_cast<Key>(i), false);
            SDL_GameControllerClose(it->second.controller);
            pads_.erase(it);
            log::info("game controller disconnected");
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            if (it == pads_.end() || !padKeyOf(e.cbutton.button, k)) return true;
            padChanged(input, it->second, k, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end() || e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
            Pad& pad = it->second;
            const Sint16 v = e.caxis.value;
            // Hysteresis, so a stick resting near the threshold does not flicker.
            const bool left = pad.held[static_cast<size_t>(Key::Left)] ? v < -kStickOff : v < -kStickOn;
            // At 12000 a Right that is held stays held, and one that is up stays up.
            const bool right = pad.held[static_cast<size_t>(Key::Right)] ? v > kStickOff : v > kStickOn;
            // The stick and the d-pad share the pad's held flags; the stick only changes what it moved.
            if (left != pad.held[static_cast<size_t>(Key::Left)]) padChanged(input, pad, Key::Left, left);
            // A stick thrown from left to right within one event thus releases Left before it
            // presses Right.
            if (right != pad.held[static_cast<size_t>(Key::Right)]) padChanged(input, pad, Key::Right, right);
            return true;
        }
        default: return false;
    }
}

}  // namespace eng
