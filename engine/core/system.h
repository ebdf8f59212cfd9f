#pragma once
// An engine subsystem (physics, input, animation, drawing, audio) plugged into
// the frame loop. The world calls these at fixed points of every frame; see
// the phase order in docs/architecture.md.
namespace eng {

class World;

class System {
public:
    virtual ~System() = default;
    /// First thing in a frame: sample input.
    virtual void beginFrame(World&) {}
    /// After every fixed update of one step: simulate `step` seconds, then deliver events.
    virtual void physicsStep(World&, float step) {}
    /// After routines and delayed calls: advance animations by scaled `dt`.
    virtual void animate(World&, float dt) {}
    /// After end-of-frame destruction.
    virtual void endFrame(World&) {}
    /// When the runner wants a picture of the frame.
    virtual void render(World&) {}
    /// What starts now must run the same whatever ran before (a level put in
    /// place): drop what the past would carry into it.
    virtual void restart(World&) {}
};

}  // namespace eng
