#pragma once
// The main menu's little scene: the character is hit by the play button,
// starts to fly, hits the wall and stays stunned (looping) until the menu
// closes. Runs once per creation of the menu object.
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"

class AnimMainmenu : public eng::Component {
    TRAPLINE_COMPONENT(AnimMainmenu)
public:
    /// The current instance; a later duplicate destroys its own object.
    static eng::Ref<AnimMainmenu> _instance;

    /// The character drawn on the menu.
    eng::Ref<eng::SkeletonAnimation> PlayerMenu;
    std::string Hit = "2. Hit by PLAY BUTTON";
    std::string Fly = "3. Fly (loop)";
    std::string Impact = "4. Impact wall";
    std::string Stun = "5. Stun (loop)";

    void onCreate() override;
    void start() override;

private:
    eng::Routine play();
};
