// Order of the moments a component receives, frame by frame.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

using test::Journal;
using test::Recorder;

namespace {

// Checks when components receive their moments, and how objects are found and destroyed, by
// stepping a world in 1/60 s frames. Recorders append "label:moment" lines to one shared journal,
// and take() hands those lines over and empties it, so each comparison covers just what happened
// since the last take. A recorder on an active object gets its journal too late to log its
// creation; makeInactive() or an inactive parent puts creation off until the journal is attached.
struct Fixture {
    Journal journal;  // outlives the world, whose teardown still reports moments
    eng::VirtualClock clock;
    eng::World world{clock};

    Recorder* make(const std::string& label, eng::Transform* parent = nullptr) {
        auto* o = world.createObject(label, parent);
        auto* r = o->addComponent<Recorder>();
        r->journal = &journal;
        r->label = label;
        return r;
    }
    /// An inactive object with a recorder attached, so its creation is journalled.
    Recorder* makeInactive(const std::string& label) {
        auto* o = world.createObject(label);
        // Must come before addComponent(), or the creation would run at once with no journal to
        // write to.
        o->setActive(false);
        auto* r = o->addComponent<Recorder>();
        r->journal = &journal;
        r->label = label;
        return r;
    }
    void frame() { world.runFrame(1.0 / 60); }
    std::vector<std::string> take() {
        auto out = journal.lines;
        journal.clear();
        return out;
    }
    /// The journal without fixed updates, whose frames depend on step phase.
    std::vector<std::string> takeFrameMoments() {
        auto all = take();
        // Frames of 1/60 s against steps of 0.02 s leave some frames without a fixed update, so
        // tests that do not count frames drop those lines.
        std::erase_if(all, [](const std::string& l) { return l.ends_with(":fixed"); });
        return all;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, MomentsInOrderAcrossFrames) {
    Fixture f;
    // On an active object creation happens inside addComponent, before the journal
    // is attached; so the object starts inactive.
    auto* o = &f.makeInactive("a")->gameObject();
    o->setActive(true);
    EXPECT_EQ(f.take(), (Lines{"a:create", "a:enable"}));

    // 1/60 s frames: the first fixed step (0.02 s) falls in frame 2.
    f.frame();
    EXPECT_EQ(f.take(), (Lines{"a:start", "a:update", "a:late"}));
    f.frame();
    EXPECT_EQ(f.take(), (Lines{"a:fixed", "a:update", "a:late"}));

    // Disabling is reported at once, not at the next frame, and the frame after it reports
    // nothing.
    o->setActive(false);
    EXPECT_EQ(f.take(), (Lines{"a:disable"}));
    f.frame();
    EXPECT_TRUE(f.take().empty());

    o->setActive(true);
    f.world.destroy(o);
    f.frame();
    // This fourth frame takes the time from 0.05 to 0.067 s, past the step at 0.06, hence the
    // fixed update. Create and start do not come a second time, and the object destroyed before
    // the frame still lives through it, going only at its end.
    EXPECT_EQ(f.take(), (Lines{"a:enable", "a:fixed", "a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST(Lifecycle, InactiveAtCreationWaitsForActivation) {
    Fixture f;
    auto* parent = f.world.createObject("parent");
    parent->setActive(false);
    Recorder* child = f.make("child", &parent->transform());
    f.frame();
    EXPECT_TRUE(f.take().empty()) << "nothing runs under an inactive parent";
    // The child's own flag stays set; only the state worked out through its parent is off.
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    EXPECT_TRUE(child->gameObject().activeSelf());

    parent->setActive(true);
    EXPECT_EQ(f.take(), (Lines{"child:create", "child:enable"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotStarted) {
    Fixture f;
    auto* r = f.makeInactive("o");
    auto* o = &r->gameObject();
    // Done while the object is still inactive, so activation finds the component already disabled
    // and skips its enable.
    r->setEnabled(false);
    o->setActive(true);
    f.frame();
    EXPECT_EQ(f.take(), (Lines{"o:create"}));
    r->setEnabled(true);
    f.frame();
    EXPECT_EQ(f.takeFrameMoments(), (Lines{"o:enable", "o:start", "o:update", "o:late"}));
}

// A component that creates another object in its update; the new one starts
// before the next fixed update and updates from the next frame.
class Spawner : public eng::Component {
    TRAPLINE_COMPONENT(Spawner)
public:
    Journal* journal = nullptr;
    bool done = false;
    void update() override {
        // Without this flag a new object would be made every frame.
        if (done) return;
        done = true;
        auto* o = world().createObject("late");
        // Inactive while the recorder gets its journal and label, so that its create and enable
        // are logged when it is switched on.
        o->setActive(false);
        auto* r = o->addComponent<Recorder>();
        r->journal = journal;
        r->label = "late";
        o->setActive(true);
    }
};
TRAPLINE_REGISTER(Spawner) {}

TEST(Lifecycle, ObjectCreatedMidFrameStartsBeforeItsFirstUpdate) {
    Fixture f;
    auto* s = f.world.createObject("spawner")->addComponent<Spawner>();
    s->journal = &f.journal;
    f.frame();
    EXPECT_EQ(f.take(), (Lines{"late:create", "late:enable"})) << "created during update: nothing more this frame";
    f.frame();
    EXPECT_EQ(f.takeFrameMoments(), (Lines{"late:start", "late:update", "late:late"}));
}

TEST(Lifecycle, StartsRunInHierarchyPreOrder) {
    Fixture f;
    auto* root = f.world.createObject("root");
    // With the root inactive, all four recorders wait and are then brought up together by one
    // activation.
    root->setActive(false);
    auto attach = [&](eng::GameObject* o, const char* label) {
        auto* r = o->addComponent<Recorder>();
        r->journal = &f.journal;
        r->label = label;
    };
    // b is made before a, so sibling order and name order differ and the result shows which one
    // counts.
    auto* b = f.world.createObject("b", &root->transform());
    auto* a = f.world.createObject("a", &root->transform());
    auto* a1 = f.world.createObject("a1", &a->transform());
    // Components added in an order different from the hierarchy.
    attach(a1, "a1");
    attach(b, "b");
    attach(a, "a");
    attach(root, "root");
    root->setActive(true);
    // Throws away the create and enable lines, leaving only what the frame reports.
    f.take();
    f.frame();
    Lines starts;
    for (auto& l : f.take())
        if (l.ends_with(":start")) starts.push_back(l);
    EXPECT_EQ(starts, (Lines{"root:start", "b:start", "a:start", "a1:start"}));
}

TEST(Lifecycle, DestructionTakesEffectAtEndOfFrame) {
    Fixture f;
    auto* parent = f.world.createObject("parent");
    for (int i = 0; i < 4; ++i) f.world.createObject("c" + std::to_string(i), &parent->transform());
    // Destroying while looping over the children sees every old child.
    int seen = 0;
    // The child count is read on every pass. If destroy() unlinked at once, the count would shrink
    // as i grew and the loop would stop after two of the four.
    for (int i = 0; i < parent->transform().childCount(); ++i) {
        f.world.destroy(&parent->transform().child(i).gameObject());
        ++seen;
    }
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(parent->transform().childCount(), 4);
    f.frame();
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST(Lifecycle, WeakHandlesReadAbsentAfterDestruction) {
    Fixture f;
    Recorder* r = f.make("x");
    eng::Ref<eng::GameObject> obj(&r->gameObject());
    eng::Ref<Recorder> comp(r);
    eng::Ref<eng::GameObject> child(f.world.createObject("child", &r->transform()));
    // Only the parent is destroyed here; the handles to its component and child must empty along
    // with it.
    f.world.destroy(&r->gameObject());
    EXPECT_TRUE(obj) << "still there until the end of the frame";
    f.frame();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(child) << "children go with their parent";
    EXPECT_EQ(comp.get(), nullptr);
}

TEST(Lifecycle, DestroyingAComponentKeepsTheObject) {
    Fixture f;
    Recorder* r = f.make("x");
    // Gets start out of the way, so the next frame shows only the moments of a running component
    // and its end.
    f.frame();
    f.take();
    eng::GameObject* o = &r->gameObject();
    f.world.destroy(r);
    f.frame();
    EXPECT_EQ(f.takeFrameMoments(), (Lines{"x:update", "x:late", "x:disable", "x:destroy"}));
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
}

TEST(Lifecycle, PersistentRootsSurviveSceneReplacement) {
    Fixture f;
    auto* keep = f.world.createObject("keep");
    // Set on the root alone; the child stays because it hangs under it.
    keep->setPersistent(true);
    f.world.createObject("child", &keep->transform());
    eng::Ref<eng::GameObject> gone(f.world.createObject("gone"));
    std::vector<std::unique_ptr<eng::GameObject>> next;
    // A detached object is built outside the scene and held by this vector until the replacement
    // takes ownership.
    next.push_back(f.world.createDetached("fresh", false));
    f.world.replaceScene("Next", std::move(next));
    // No frame has run since: a scene replacement destroys the old objects at once, unlike
    // destroy().
    EXPECT_FALSE(gone);
    EXPECT_NE(f.world.findByPath("keep/child"), nullptr);
    ASSERT_NE(f.world.findByPath("fresh"), nullptr);
    EXPECT_TRUE(f.world.findByPath("fresh")->activeInHierarchy());
    EXPECT_EQ(f.world.sceneName(), "Next");
}

TEST(Lifecycle, FindFirstUsesPreOrderOverActiveObjects) {
    Fixture f;
    auto* a = f.world.createObject("a");
    auto* hidden = f.world.createObject("hidden", &a->transform());
    hidden->addComponent<Recorder>()->label = "hidden";
    // It comes first in pre-order, so the searches below must pass over it for being inactive.
    hidden->setActive(false);
    auto* deep = f.world.createObject("deep", &f.world.createObject("a2", &a->transform())->transform());
    auto* rd = deep->addComponent<Recorder>();
    rd->label = "deep";
    rd->setEnabled(false);  // found whether enabled or not
    auto* b = f.world.createObject("b");
    b->addComponent<Recorder>()->label = "b";
    ASSERT_NE(f.world.findFirst<Recorder>(), nullptr);
    // Pre-order goes down through a and a2 to deep before it reaches b, though b is nearer the
    // root.
    EXPECT_EQ(f.world.findFirst<Recorder>()->label, "deep");
    auto all = f.world.findAll<Recorder>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->label, "b");
}

TEST(Lifecycle, FindByPathPicksTheIthSibling) {
    Fixture f;
    auto* root = f.world.createObject("Canvas");
    f.world.createObject("Row", &root->transform())->tag = "first";
    auto* second = f.world.createObject("Row", &root->transform());
    f.world.createObject("Button", &second->transform());
    // A name without an index means the first sibling so called. Indexes count from 0, so [1] is
    // the second Row and [2], past the end, gives null.
    EXPECT_EQ(f.world.findByPath("Canvas/Row")->tag, "first");
    EXPECT_EQ(f.world.findByPath("Canvas/Row[1]/Button")->name, "Button");
    EXPECT_EQ(f.world.findByPath("Canvas/Row[2]"), nullptr);
}
