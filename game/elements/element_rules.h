#pragma once
// Small questions the level elements' checker rules ask of a level template.
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "game/core/level_rules.h"

namespace element_rules {

/// The animation `name` of the object's skeleton, or null (no skeleton, or no such animation).
inline const eng::AnimationData* animation(const eng::GameObject& o, const std::string& name) {
    const auto* anim = o.getComponent<eng::SkeletonAnimation>();
    return anim && anim->skeleton ? anim->skeleton->findAnimation(name) : nullptr;
}

/// Reports unless the object's skeleton has the animation `name`.
inline void needAnimation(const eng::GameObject& o, const std::string& name, const std::string& who,
                          const level_check::Report& report) {
    if (!animation(o, name)) report(&o, who + " needs a SkeletonAnimation with the animation \"" + name + "\"");
}

/// Reports unless the object has its own position tween.
inline void needPositionTween(const eng::GameObject& o, const std::string& who, const level_check::Report& report) {
    if (!o.getComponent<eng::TweenPosition>()) report(&o, who + " needs a TweenPosition on its own object");
}

}  // namespace element_rules
