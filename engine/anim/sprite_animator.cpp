/*
 * Turns elapsed game time into a frame index within the playing state and pushes the matching
 * sprite name to another component of the same object. play() and advance() both change the index
 * and then call show(), which searches for its target once and reuses it afterwards. Enabling the
 * component adds it to the AnimationSystem, and disabling or destroying it takes it out again. The
 * registration at the end makes the fields and play() reachable by name.
 */
#include "engine/anim/sprite_animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_system.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {

// The getters return references, so "nothing" needs a string that outlives the call.
const std::string kNone;

// Lets the renderer's own field reader resolve a sprite by name.
class AssetContext final : public LoadContext {
public:
    explicit AssetContext(Assets& a) : assets_(a) {}
    GameObject* resolveObject(const std::string&) override { throw FieldError("no objects here"); }
    std::shared_ptr<Prefab> resolveTemplate(const std::string&) override { throw FieldError("no templates here"); }
    std::shared_ptr<const void> resolveAsset(const std::string& kind, const std::string& name) override {
        try {
            return assets_.get(kind, name);
        } catch (const std::exception& e) {
            // Whatever goes wrong while loading becomes a FieldError with the same text, like the
            // other errors a field reader meets here.
            throw FieldError(e.what());
        }
    }

private:
    Assets& assets_;
};

}  // namespace

void FieldTraits<SpriteAnimState>::load(SpriteAnimState& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) detail::typeMismatch("{\"name\", \"frames\", \"fps\", \"loop\"}", j);
    for (auto& [k, val] : j.items())
        if (k != "name" && k != "frames" && k != "fps" && k != "loop")
            throw FieldError("unknown key '" + k + "' in a sprite animation state (name, frames, fps, loop)");
    if (!j.contains("name")) throw FieldError("a sprite animation state needs a name");
    FieldTraits<std::string>::load(v.name, j["name"], ctx);
    if (!j.contains("frames")) throw FieldError("state '" + v.name + "' needs frames");
    FieldTraits<std::vector<std::string>>::load(v.frames, j["frames"], ctx);
    // advance() divides by the frame count and currentFrame() indexes the list, so a loaded state
    // needs at least one frame.
    if (v.frames.empty()) throw FieldError("state '" + v.name + "' has no frames");
    if (j.contains("fps")) FieldTraits<float>::load(v.fps, j["fps"], ctx);
    // advance() divides by fps when it wraps the clock. A missing key keeps the default of 12,
    // which passes.
    if (v.fps <= 0) throw FieldError("state '" + v.name + "': fps must be above 0");
    if (j.contains("loop")) FieldTraits<bool>::load(v.loop, j["loop"], ctx);
}

// Copies the settings only. Playback position, failure flag and cached target start afresh, since
// the source's target_ belongs to the source's object.
SpriteAnimator::SpriteAnimator(const SpriteAnimator& o) : Component(o), states(o.states), state(o.state), speed(o.speed) {}

void SpriteAnimator::play(const std::string& name) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name != name) continue;
        // A state that has run out and holds its last frame still counts as playing, so it is not
        // restarted either.
        if (static_cast<int>(i) == current_) return;
        current_ = static_cast<int>(i);
        time_ = 0;
        frame_ = 0;
        show();
        return;
    }
    log::error("Sprite animator on '" + gameObject().name + "' has no state '" + name + "'");
}

const std::string& SpriteAnimator::currentState() const { return current_ < 0 ? kNone : states[current_].name; }

const std::string& SpriteAnimator::currentFrame() const {
    return current_ < 0 || frame_ < 0 ? kNone : states[current_].frames[frame_];
}

void SpriteAnimator::advance(float dt) {
    // states is public and may have shrunk since play() stored the index.
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const SpriteAnimState& s = states[current_];
    time_ += static_cast<double>(dt) * speed;
    const int n = static_cast<int>(s.frames.size());
    // The small addition keeps a time that rounding left just under a frame boundary from showing
    // the previous frame: 2.9999999999 still gives frame 3.
    int f = static_cast<int>(std::floor(time_ * s.fps + 1e-9));
    // With 4 frames, a raw index of 5 shows frame 1 when looping and frame 3 when holding.
    f = s.loop ? f % n : std::min(f, n - 1);
    // Past a million frames the clock drops whole loops (4 frames at 12 fps last a third of a
    // second), which keeps the phase and the index small enough for an int.
    if (s.loop && time_ * s.fps > 1e6) time_ = std::fmod(time_, n / static_cast<double>(s.fps));
    if (f != frame_) {
        frame_ = f;
        show();
    }
}

void SpriteAnimator::show() {
    // One search only, even if it finds nothing: a renderer added after the first show() is not
    // picked up.
    if (!searched_) {
        searched_ = true;
        const TypeInfo* renderer = TypeRegistry::instance().find("SpriteRenderer");
        GameObject& o = gameObject();
        for (size_t i = 0; i < o.componentCount() && !target_; ++i) {
            Component& c = o.componentAt(i);
            if (&c == this) continue;
            const TypeInfo& type = c.typeInfo();
            const bool isRenderer = renderer && type.isA(*renderer);
            const MethodInfo* m = type.findMethod("SetSprite");
            if (!isRenderer && !m) continue;
            target_ = Ref<Component>(&c);
            method_ = m;
            field_ = m ? nullptr : type.findField("sprite");
        }
    }
    Component* c = target_.get();
    const std::string& sprite = currentFrame();
    // After one failure nothing more is sent, not even for other states, though the frame index
    // keeps moving.
    if (!c || sprite.empty() || failed_) return;
    try {
        if (method_) {
            method_->call(*c, MethodArg{sprite});
        } else if (field_) {
            AssetContext ctx(world().assets());
            field_->load(*c, nlohmann::json(sprite), ctx);
        }
    } catch (const std::exception& e) {
        failed_ = true;  // one line, not one a frame
        log::error("Sprite animator on '" + gameObject().name + "' cannot show '" + sprite + "': " + e.what());
    }
}

void SpriteAnimator::onCreate() {
    if (!state.empty()) play(state);
}

void SpriteAnimator::onEnable() {
    if (auto* s = world().system<AnimationSystem>()) s->add(*this);
}

void SpriteAnimator::onDisable() {
    if (auto* s = world().system<AnimationSystem>()) s->remove(*this);
}

// remove() may therefore run for an animator that has already left the system.
void SpriteAnimator::onDestroy() { onDisable(); }

TRAPLINE_REGISTER(SpriteAnimator) {
    t.field("states", &SpriteAnimator::states);
    t.field("state", &SpriteAnimator::state);
    t.field("speed", &SpriteAnimator::speed);
    t.method("Play", &SpriteAnimator::play);
}

}  // namespace eng
