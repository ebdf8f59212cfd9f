#pragma once
// A horizontal scroll view that snaps to a child of its content: the player
// drags the content; on release it springs to the child nearest the view's
// centre. centerOn(child) does the same for a given child. Either way the
// centred child is reported at once (listeners, bound calls, centeredObject()),
// before the spring has moved anything.
#include <functional>
#include <vector>

#include "engine/core/method_call.h"
#include "engine/core/ref.h"
#include "engine/ui/widget.h"

namespace eng {

class ScrollView : public Widget {
    TRAPLINE_COMPONENT(ScrollView)
public:
    /// The object moved sideways, whose children are the snap targets; null: the first child.
    Ref<GameObject> content;
    /// UI units a pointer moves before the view takes it from the buttons under it.
    float dragThreshold = 12;
    /// How fast the spring closes the distance, per second (real time).
    float springStrength = 10;
    /// Draws only what lies inside the view's rectangle.
    bool clip = false;
    /// Run whenever a child becomes centred.
    std::vector<MethodCall> onCenter;

    ScrollView() { size = {0, 0}; }
    /// Copies what is authored; listeners and the centred child start empty.
    ScrollView(const ScrollView& o);

    /// Springs to `child` (a child of the content) and reports it; false when it is none.
    bool centerOn(GameObject* child);
    /// The child last centred; null until one is.
    GameObject* centeredObject() const { return centered_.get(); }
    /// `listener` hears every centring (returns an id for removeCenterListener).
    int addCenterListener(std::function<void(GameObject&)> listener);
    void removeCenterListener(int id);
    bool dragging() const { return dragging_; }
    /// The spring is still moving the content.
    bool moving() const { return moving_; }
    GameObject* contentObject() const;
    /// Pointers anywhere on it; a view of size 0 by 0 takes the whole screen.
    bool hitTest(Vec2 world) const;

    // --- driven by the UI system
    void beginDrag();
    void dragBy(float dx);
    void endDrag();

    void update() override;

private:
    GameObject* nearestChild() const;
    Ref<GameObject> centered_;
    struct Listener {
        int id;
        std::function<void(GameObject&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    bool dragging_ = false;
    bool moving_ = false;
};

}  // namespace eng
