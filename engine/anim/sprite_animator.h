#pragma once
// Plays states of sprite frames by name ("Xuoi", "Nguoc" on a conveyor):
// each state is a list of sprite names shown at `fps`, looping or holding the
// last frame. The frame goes to the object's sprite renderer, found through
// the type registry (its "SetSprite" method, else its "sprite" field), so the
// animator works the same with or without a renderer (headless tests).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/type_registry.h"

namespace eng {

struct SpriteAnimState {
    std::string name;
    std::vector<std::string> frames;  // sprite names
    float fps = 12;
    bool loop = true;
};

/// {"name": "Xuoi", "frames": ["conveyor_1", ...], "fps": 12, "loop": true}
template <>
struct FieldTraits<SpriteAnimState> {
    static constexpr bool hasRefs = false;
    static const char* typeName() { return "sprite animation state"; }
    static void load(SpriteAnimState& v, const nlohmann::json& j, LoadContext& ctx);
};

class SpriteAnimator : public Component {
    TRAPLINE_COMPONENT(SpriteAnimator)
public:
    std::vector<SpriteAnimState> states;
    /// Played at creation when set.
    std::string state;
    /// Multiplies every state's fps.
    float speed = 1;

    SpriteAnimator() = default;
    SpriteAnimator(const SpriteAnimator& o);

    /// Switches to the state `name` from its first frame; the state already playing
    /// goes on undisturbed. Unknown names are logged and change nothing.
    void play(const std::string& name);
    /// Empty when no state plays.
    const std::string& currentState() const;
    /// Sprite name of the frame shown; empty when none.
    const std::string& currentFrame() const;
    int frameIndex() const { return frame_; }

    /// Moves on by `dt` seconds of game time (the animation system calls it).
    void advance(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void show();
    int current_ = -1;
    double time_ = 0;
    int frame_ = -1;
    Ref<Component> target_;
    bool searched_ = false;
    bool inSystem_ = false;
    bool failed_ = false;
    const MethodInfo* method_ = nullptr;
    const FieldInfo* field_ = nullptr;
    friend class AnimationSystem;
};

}  // namespace eng
