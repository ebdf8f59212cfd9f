// The UI toolkit: buttons bound by name, several fingers, scroll views that
// snap and report, grids, labels with Chinese text, fill amounts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/font_set.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_system.h"

namespace {

using eng::ButtonAction;
using eng::GameObject;
using eng::PointerPhase;
using eng::Vec2;
using nlohmann::json;

// Stands in for game code: buttons and scroll views call these methods by name, and each call is
// appended to a list. Tests compare the whole list, so order, repeats and unexpected calls all
// count.
class Recorder : public eng::Component {
    TRAPLINE_COMPONENT(Recorder)
public:
    std::vector<std::string> calls;
    void LeftDown() { note("LeftDown"); }
    void LeftUp() { note("LeftUp"); }
    void LeftClick() { note("LeftClick"); }
    void JumpDown() { note("JumpDown"); }
    void Jump() { note("Jump"); }
    void Centred() { note("Centred"); }

private:
    // A call made during a fixed step is stored with the prefix "fixed:", which matches no
    // expected list and so fails the test.
    void note(const char* what) {
        // Handlers run in the update phase, never inside a fixed step.
        calls.push_back(world().time().inFixedStep() ? std::string("fixed:") + what : what);
    }
};
// Bindings find a method by the string given here, so a name used with call() must be registered
// or it cannot be reached.
TRAPLINE_REGISTER(Recorder) {
    t.method("LeftDown", &Recorder::LeftDown);
    t.method("LeftUp", &Recorder::LeftUp);
    t.method("LeftClick", &Recorder::LeftClick);
    t.method("JumpDown", &Recorder::JumpDown);
    t.method("Jump", &Recorder::Jump);
    t.method("Centred", &Recorder::Centred);
}

// Resolves object paths of authored fields against the running scene.
class SceneContext final : public eng::LoadContext {
public:
    explicit SceneContext(eng::World& w) : world_(w) {}
    // The lookup sees only the objects that exist at the time of the call, so a binding's target
    // must be created before the field is loaded.
    GameObject* resolveObject(const std::string& path) override { return world_.findByPath(path); }
    std::shared_ptr<eng::Prefab> resolveTemplate(const std::string&) override { return nullptr; }
    std::shared_ptr<const void> resolveAsset(const std::string& kind, const std::string& name) override {
        return world_.assets().get(kind, name);
    }

private:
    eng::World& world_;
};

// A running world with input, renderer, UI, a canvas and a recorder, without a window loop.
// Members are initialised in the order written, and that order matters: the world needs the clock,
// the systems need the world, and the objects come last.
struct Ui {
    eng::VirtualClock clock;
    eng::World world{clock};
    eng::Input* input = world.addSystem(std::make_unique<eng::Input>());
    eng::Renderer& renderer = eng::installRenderer(world, 1280, 720);
    eng::UISystem& ui = eng::installUI(world);
    GameObject* canvas = world.createObject("Canvas");
    Recorder* rec = world.createObject("Game")->addComponent<Recorder>();

    Ui() { canvas->addComponent<eng::Canvas>(); }
    // Sets authored fields by their data names, as a scene file would.
    void set(eng::Component& c, const json& fields) {
        SceneContext ctx(world);
        for (auto& [name, value] : fields.items()) {
            const eng::FieldInfo* f = c.typeInfo().findField(name);
            // An unknown field name ends this helper and fails the test, but the test itself
            // continues with the remaining fields unset.
            ASSERT_NE(f, nullptr) << c.typeName() << " has no field " << name;
            f->load(c, value, ctx);
        }
    }
    // The position is relative to the parent, which is the canvas unless one is given. An icon at
    // 20 under a button at -300 therefore sits at -280.
    GameObject* widget(const char* name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, &(parent ? parent : canvas)->transform());
        o->transform().setLocalPosition({at.x, at.y, 0});
        auto* s = o->addComponent<eng::UISprite>();
        s->sprite = world.assets().get<eng::Sprite>("rect");
        s->size = size;
        return o;
    }
    eng::Button* button(const char* name, Vec2 at, GameObject* parent = nullptr) {
        // Buttons are 120 units square, so a point within 60 units of the centre on both axes hits
        // one. The anchor test adds the same 60 to its margins.
        return widget(name, at, {120, 120}, parent)->addComponent<eng::Button>();
    }
    // The clock and the world advance by the same sixtieth of a second, so time depends on the
    // number of frames run and not on the machine. 90 frames are 1.5 seconds.
    void frame() {
        clock.advance(1.0 / 60);
        world.runFrame(1.0 / 60);
    }
    // The event only waits in the queue until the next frame(). Events queued without a frame
    // between them are handled in the same frame.
    void finger(int id, PointerPhase phase, Vec2 at) { input->queuePointer({id, phase, at}); }
    Vec2 at(GameObject* o) const { return o->transform().position().xy(); }
    // The colour drawn at a UI point (1280x720: 0.9 pixels a unit), 0xRRGGBB.
    static unsigned pixel(SDL_Surface* s, Vec2 ui) {
        // The picture is 720 pixels for 800 units, which gives 0.9. The y axis is flipped because
        // UI points count upwards and surface rows downwards: (-50, 0) becomes column 595, row
        // 360. Points must stay within about 711 units sideways and 400 up or down to fall inside
        // the picture.
        const int x = static_cast<int>(640 + ui.x * 0.9f), y = static_cast<int>(360 - ui.y * 0.9f);
        // The pitch is in bytes, so it is divided by 4 to step over rows of 32-bit pixels. The
        // mask drops the top byte and leaves the colour.
        return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFFu;
    }
};

// Builds a binding list with one entry: call("Jump") gives [{"target": "Game", "method": "Jump"}].
// The target is the path of the object that carries the recorder.
json call(const char* method) { return json::array({{{"target", "Game"}, {"method", method}}}); }

}  // namespace

TEST(Button, BindingsByNameWithTwoFingersAndScriptedPresses) {
    Ui f;
    eng::Button* left = f.button("BtnLeft", {0, 0});
    eng::Button* jump = f.button("BtnJump", {0, 0});
    f.set(*left, {{"onPress", call("LeftDown")}, {"onRelease", call("LeftUp")}, {"onClick", call("LeftClick")}});
    f.set(*jump, {{"onPress", call("JumpDown")}, {"onClick", call("Jump")}});
    f.set(*left->gameObject().addComponent<eng::UIAnchor>(), {{"anchor", "bottomLeft"}, {"margin", {24, 24}}});
    f.set(*jump->gameObject().addComponent<eng::UIAnchor>(), {{"anchor", "bottomRight"}, {"margin", {24, 24}}});
    // Both buttons were created at the centre. The anchors move them to their corners during this
    // frame, so their positions are read only afterwards.
    f.frame();
    // The view is 800 units high and 1280/720 times as wide, so half the width is about 711.1. The
    // left button's centre is then expected at -711.1 + 24 + 60 = -627.1, and its height at -400 +
    // 84 = -316.
    const float halfWidth = 800.0f * 1280 / 720 / 2;
    EXPECT_NEAR(f.at(&left->gameObject()).x, -halfWidth + 24 + 60, 1e-3) << "24 units from the left edge";
    EXPECT_NEAR(f.at(&left->gameObject()).y, -400 + 24 + 60, 1e-3);
    EXPECT_NEAR(f.at(&jump->gameObject()).x, halfWidth - 24 - 60, 1e-3);

    // Finger 1 holds left while finger 2 taps jump.
    f.finger(1, PointerPhase::Down, f.at(&left->gameObject()));
    f.frame();
    // 30 units off centre is still inside the button, so the press must land without being exact.
    f.finger(2, PointerPhase::Down, f.at(&jump->gameObject()) + Vec2{30, -30});
    f.frame();
    f.finger(2, PointerPhase::Up, f.at(&jump->gameObject()));
    f.frame();
    // The jump button has no release binding, so letting it go records only the click.
    EXPECT_EQ(f.rec->calls, (std::vector<std::string>{"LeftDown", "JumpDown", "Jump"}));
    EXPECT_TRUE(left->isPressed()) << "still held by finger 1";
    // Letting go away from the button releases it without a click.
    f.finger(1, PointerPhase::Move, {0, 0});
    f.finger(1, PointerPhase::Up, {0, 0});
    f.frame();
    // When a release does click, LeftClick follows LeftUp, as the list further down shows. LeftUp
    // in last place therefore rules a click out.
    EXPECT_EQ(f.rec->calls.back(), "LeftUp");
    EXPECT_FALSE(left->isPressed());

    // Scripted presses by object path: a tap clicks; down and up hold over frames.
    f.rec->calls.clear();
    f.input->queueButton("Canvas/BtnJump", ButtonAction::Tap);
    f.input->queueButton("Canvas/BtnLeft", ButtonAction::Down);
    f.frame();
    EXPECT_TRUE(left->isPressed());
    // The finger joins a button that the script already holds. This must not record a second
    // LeftDown.
    f.finger(3, PointerPhase::Down, f.at(&left->gameObject()));
    f.frame();
    f.input->queueButton("Canvas/BtnLeft", ButtonAction::Up);
    f.frame();
    EXPECT_TRUE(left->isPressed()) << "the finger still holds it";
    f.finger(3, PointerPhase::Up, f.at(&left->gameObject()));
    f.frame();
    // LeftUp and LeftClick appear once, after the last of the two holders has let go. The scripted
    // release alone brought neither.
    EXPECT_EQ(f.rec->calls, (std::vector<std::string>{"JumpDown", "Jump", "LeftDown", "LeftUp", "LeftClick"}));

    // Refused: a missing path, a hidden button.
    EXPECT_FALSE(f.input->buttonRouter("Canvas/Nothing", ButtonAction::Tap));
    // The router is called directly here because it answers at once whether the press was
    // accepted, while a queued press gives its result in a later frame.
    jump->gameObject().setActive(false);
    EXPECT_FALSE(f.input->buttonRouter("Canvas/BtnJump", ButtonAction::Tap));
}

TEST(Button, PanelsOnTopTakeTheTouchAndHiddenButtonsLetGo) {
    Ui f;
    eng::Button* left = f.button("BtnLeft", {-300, 0});
    f.set(*left, {{"onPress", call("LeftDown")}, {"onRelease", call("LeftUp")}});
    // A child's picture on the button still presses it.
    f.widget("Icon", {20, 0}, {40, 40}, &left->gameObject());
    // This is the centre of the icon, which has no button of its own. The touch has to pass up to
    // the parent button.
    f.finger(1, PointerPhase::Down, {-280, 0});
    f.frame();
    EXPECT_EQ(f.rec->calls, (std::vector<std::string>{"LeftDown"}));
    // No frame runs before the next check: hiding the button must release it within this very
    // call.
    left->gameObject().setActive(false);
    EXPECT_EQ(f.rec->calls.back(), "LeftUp") << "a button hidden while held is released";
    f.finger(1, PointerPhase::Up, {-280, 0});
    f.frame();
    // The finger's own release comes after the button has already let go, so it must not add a
    // second LeftUp.
    EXPECT_EQ(f.rec->calls.size(), 2u);

    left->gameObject().setActive(true);
    // The panel has no button, but at 2000 by 900 it covers the whole view and must still keep the
    // touch from what lies under it.
    f.widget("Panel", {0, 0}, {2000, 900});  // drawn after the button: on top of it
    f.finger(2, PointerPhase::Down, {-300, 0});
    f.frame();
    EXPECT_FALSE(left->isPressed()) << "the panel over it takes the touch";
}

// A press belongs to the button under the pointer when it went down: a button
// that a click opens, or that moves, under the pointer takes nothing from it.
TEST(Button, APressStaysWithWhatWasUnderThePointerWhenItWentDown) {
    Ui f;
    eng::Button* play = f.button("BtnPlay", {0, 0});
    // It spans -50 to 70 on each axis and the play button -60 to 60, so the point (5, 5) used
    // below lies on both.
    eng::Button* level = f.button("Level8", {10, 10});  // the next screen's button, under the same point
    f.set(*play, {{"onClick", call("LeftClick")}});
    f.set(*level, {{"onPress", call("JumpDown")}, {"onClick", call("Jump")}});
    level->gameObject().setActive(false);
    // The swap happens inside the click itself, so the next button is already visible while later
    // events of the same frame are still to be handled.
    play->onClickCallback = [&] {
        play->gameObject().setActive(false);
        level->gameObject().setActive(true);
    };
    // A click leaves the play button hidden and the level button shown, so every case has to start
    // by undoing that. The frame at the end lets the change take effect before new events are
    // queued.
    auto reset = [&] {
        f.rec->calls.clear();
        level->gameObject().setActive(false);
        play->gameObject().setActive(true);
        f.frame();
    };
    struct Case {
        const char* name;
        // Each inner list is queued as a whole and followed by one frame.
        std::vector<std::vector<PointerPhase>> frames;  // the pointer's events, frame by frame
    } cases[] = {
        {"release a frame later", {{PointerPhase::Down}, {PointerPhase::Up}}},
        {"press and release in one frame", {{PointerPhase::Down, PointerPhase::Up}}},
        {"a double click inside one frame", {{PointerPhase::Down, PointerPhase::Up, PointerPhase::Down, PointerPhase::Up}}},
    };
    for (const Case& c : cases) {
        reset();
        for (const auto& events : c.frames) {
            for (PointerPhase p : events) f.finger(1, p, {5, 5});
            f.frame();
        }
        // In the double click, the second press falls where the level button has just appeared.
        // One LeftClick and no JumpDown shows that it pressed neither button.
        EXPECT_EQ(f.rec->calls, (std::vector<std::string>{"LeftClick"})) << c.name;
        EXPECT_FALSE(level->isPressed()) << c.name;
    }

    // Held on empty space while a button slides under the pointer: nothing.
    reset();
    // The play button ends at 60, so this press starts on nothing and has no button to belong to.
    f.finger(2, PointerPhase::Down, {400, 0});
    f.frame();
    play->gameObject().transform().setLocalPosition({400, 0, 0});
    f.frame();
    f.finger(2, PointerPhase::Up, {400, 0});
    f.frame();
    EXPECT_TRUE(f.rec->calls.empty());
    // A new press there does click it.
    f.finger(3, PointerPhase::Down, {400, 0});
    f.frame();
    f.finger(3, PointerPhase::Up, {400, 0});
    f.frame();
    // The button was clickable at its new place all along; only the earlier press had no claim to
    // it.
    EXPECT_EQ(f.rec->calls, (std::vector<std::string>{"LeftClick"}));
}

TEST(ScrollView, CentresOnAGivenChildAndOnTheNearestAfterADrag) {
    Ui f;
    GameObject* viewObj = f.world.createObject("Scroll", &f.canvas->transform());
    auto* view = viewObj->addComponent<eng::ScrollView>();
    GameObject* content = f.world.createObject("Pages", &viewObj->transform());
    auto* grid = content->addComponent<eng::Grid>();
    // Pages are laid out 1000 units apart, at 0, 1000, 2000 and 3000 within the content, whatever
    // position they were created with.
    grid->cellWidth = 1000;
    std::vector<GameObject*> pages;
    for (int i = 0; i < 4; ++i) pages.push_back(f.widget(("Page" + std::to_string(i)).c_str(), {0, 0}, {900, 700}, content));
    eng::Button* inPage = f.button("Level", {0, 0}, pages[1]);
    f.set(*inPage, {{"onClick", call("Jump")}});
    f.set(*view, {{"onCenter", call("Centred")}});
    std::vector<std::string> reported;
    // Three ways of learning about a centred page are checked: the listener, the bound method and
    // centeredObject().
    view->addCenterListener([&](GameObject& g) { reported.push_back(g.name); });
    f.frame();  // the grid lays the pages out at start

    ASSERT_TRUE(view->centerOn(pages[2]));
    EXPECT_EQ(view->centeredObject(), pages[2]) << "reported at once";
    EXPECT_EQ(reported, (std::vector<std::string>{"Page2"}));
    EXPECT_EQ(f.rec->calls, (std::vector<std::string>{"Centred"}));
    // The report comes at once but the movement takes time. These 1.5 seconds let it settle.
    for (int i = 0; i < 90; ++i) f.frame();
    EXPECT_NEAR(pages[2]->transform().position().x, 0, 1e-3);
    EXPECT_FALSE(view->moving());

    // Drag left by 700: page 3 is now nearest the centre. The drag starts on a
    // level button, which must not click.
    inPage->gameObject().transform().setParent(&pages[2]->transform(), false);
    f.finger(1, PointerPhase::Down, {0, 0});
    f.frame();
    // The press has to reach the button first, or the later check that the drag took it away would
    // prove nothing.
    EXPECT_TRUE(inPage->isPressed());
    for (int i = 1; i <= 7; ++i) {
        f.finger(1, PointerPhase::Move, {-100.0f * i, 0});
        f.frame();
    }
    EXPECT_TRUE(view->dragging());
    EXPECT_FALSE(inPage->isPressed()) << "the drag took the finger from the button";
    EXPECT_NEAR(pages[2]->transform().position().x, -700, 1e-3) << "the content follows the finger";
    f.finger(1, PointerPhase::Up, {-700, 0});
    f.frame();
    // Page 2 was dragged to -700, which puts page 3 at 300. Page 3 is the closer of the two, so
    // the release must snap to it.
    EXPECT_EQ(view->centeredObject(), pages[3]);
    EXPECT_EQ(reported.back(), "Page3");
    for (int i = 0; i < 90; ++i) f.frame();
    EXPECT_NEAR(pages[3]->transform().position().x, 0, 1e-3);
    EXPECT_EQ(std::count(f.rec->calls.begin(), f.rec->calls.end(), "Jump"), 0);

    // The button is a child of a page and so a grandchild of the content, which is not enough to
    // be centred on.
    EXPECT_FALSE(view->centerOn(inPage ? &inPage->gameObject() : nullptr)) << "only children of the content";
}

TEST(Grid, LaysOutChildrenInOrderSkippingInactiveOnes) {
    struct Case {
        const char* name;
        eng::Grid::Arrangement arrangement;
        int maxPerLine;
        // With (0, 1) the first cell is at the origin and the rest go right and down. With (0.5,
        // 0.5) the block is centred on the origin: two columns 10 apart start at -5, two rows 5
        // apart start at 2.5.
        Vec2 pivot;
        // Places are counted over active children only. With rows of 3, the fourth active child
        // opens the second row at (0, -5); with columns of 3 it opens the second column at (10,
        // 0). A limit of 0 means one unbroken line.
        std::vector<Vec2> expected;  // children 0, 2, 3, 4 (1 is inactive)
    } cases[] = {
        {"one row", eng::Grid::Arrangement::Horizontal, 0, {0, 1}, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"rows of 3", eng::Grid::Arrangement::Horizontal, 3, {0, 1}, {{0, 0}, {10, 0}, {20, 0}, {0, -5}}},
        {"columns of 3", eng::Grid::Arrangement::Vertical, 3, {0, 1}, {{0, 0}, {0, -5}, {0, -10}, {10, 0}}},
        {"centred rows of 2", eng::Grid::Arrangement::Horizontal, 2, {0.5f, 0.5f}, {{-5, 2.5f}, {5, 2.5f}, {-5, -2.5f}, {5, -2.5f}}},
    };
    for (const Case& c : cases) {
        eng::VirtualClock clock;
        eng::World world(clock);
        GameObject* g = world.createObject("Bar");  // a world object, like the boss's health bar
        auto* grid = g->addComponent<eng::Grid>();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->pivot = c.pivot;
        grid->cellWidth = 10;
        grid->cellHeight = 5;
        std::vector<GameObject*> kids;
        for (int i = 0; i < 5; ++i) kids.push_back(world.createObject("c" + std::to_string(i), &g->transform()));
        kids[1]->setActive(false);
        // No cell of any case lies at 99, so a grid that moved the hidden child would show.
        kids[1]->transform().setLocalPosition({99, 99, 0});
        world.runFrame(1.0 / 60);  // laid out at start
        const GameObject* active[] = {kids[0], kids[2], kids[3], kids[4]};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(active[i]->transform().localPosition().x, c.expected[i].x, 1e-4) << c.name << " child " << i;
            EXPECT_NEAR(active[i]->transform().localPosition().y, c.expected[i].y, 1e-4) << c.name << " child " << i;
        }
        EXPECT_EQ(kids[1]->transform().localPosition().x, 99) << c.name << ": inactive children keep their place";
    }
}

TEST(Grid, RepositionOnRequestAfterTheCellChanges) {
    eng::VirtualClock clock;
    eng::World world(clock);
    GameObject* g = world.createObject("HealthBarBoss");
    auto* grid = g->addComponent<eng::Grid>();
    grid->cellWidth = 0.5f;
    // The layout at start runs while the grid is still empty, so the children added next get their
    // places only from reposition().
    world.runFrame(1.0 / 60);
    for (int i = 0; i < 3; ++i) world.createObject("note", &g->transform());
    grid->cellWidth = 0.8f;
    grid->reposition();
    // The third child sits at 2 * 0.8 = 1.6, which also shows that the new width is used and not
    // the earlier 0.5.
    EXPECT_FLOAT_EQ(g->transform().child(2).localPosition().x, 1.6f);
    g->transform().child(1).gameObject().setActive(false);
    grid->reposition();
    // child() still counts the hidden middle one, so index 2 is the same object as before. It has
    // moved up into the second cell.
    EXPECT_FLOAT_EQ(g->transform().child(2).localPosition().x, 0.8f);
}

TEST(Label, ChineseTextTakesItsGlyphsFromTheFallbackFace) {
    Ui f;
    eng::FontSet& fonts = *f.renderer.fonts(f.world);
    ASSERT_GE(fonts.faceNames().size(), 2u) << "fonts.json lists a Latin and a Chinese face";
    // faceFor() gives an index into faceNames(), so a character's face can be checked by name.
    EXPECT_EQ(fonts.faceNames()[static_cast<size_t>(fonts.faceFor(U'A'))], "latin");
    EXPECT_EQ(fonts.faceNames()[static_cast<size_t>(fonts.faceFor(U'载'))], "cjk");
    // Real glyphs differ from one another; missing-glyph boxes would all look alike.
    auto render = [&](const char* text) {
        // Collects only the top byte of each pixel, the coverage, so two texts are compared by
        // shape. No surface gives an empty list, which the check on the first text catches.
        eng::TextRequest req;
        req.text = text;
        req.pixelSize = 48;
        req.color = {1, 1, 1, 1};
        SDL_Surface* s = fonts.render(req);
        std::vector<uint32_t> px;
        if (s) {
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x) px.push_back(static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >> 24);
            SDL_FreeSurface(s);
        }
        return px;
    };
    // Both texts have three characters. With missing-glyph boxes they would come out as the same
    // picture.
    const auto a = render("加载中"), b = render("通过关");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);

    GameObject* o = f.world.createObject("Loading", &f.canvas->transform());
    auto* label = o->addComponent<eng::Label>();
    label->text = "加载中 ... 0%";
    label->fontSize = 48;
    label->color = eng::Color::hex(0xFFFFFF);  // no camera: the picture is black
    f.frame();
    SDL_Surface* s = f.renderer.drawOffscreen(f.world);
    int inked = 0, inkedLeft = 0;
    // Samples every second unit in a band of 400 by 60 around the label, 6000 points in all.
    // Pixels other than black count as ink, so soft glyph edges do too.
    for (float x = -200; x < 200; x += 2)
        for (float y = -30; y < 30; y += 2) {
            const bool ink = Ui::pixel(s, {x, y}) != 0;
            inked += ink;
            inkedLeft += ink && x < -60;
        }
    EXPECT_GT(inked, 100);
    // The text is centred, so its first characters lie to the left. Counting them apart keeps the
    // Latin dots and digits from passing the test alone.
    EXPECT_GT(inkedLeft, 40) << "the Chinese characters at the start are drawn";
}

TEST(UISprite, FillAmountsShowThePartAsked) {
    struct Case {
        const char* name;
        eng::FillMethod method;
        float amount;
        // For horizontal fills 0 starts at the left and 1 at the right; vertical 0 starts at the
        // bottom; radial 0 starts at the bottom and 2 at the top.
        int origin;
        bool clockwise;
        // The sprite reaches from -100 to 100. A bottom quarter ends at -50, so -80 is filled and
        // -20 is not. Three quarters clockwise from the bottom pass through the left, the top and
        // the upper right, leaving only the lower right empty, where (40, -40) lies.
        Vec2 filled, empty;  // points inside the 200x200 sprite, from its centre
    } cases[] = {
        {"left half", eng::FillMethod::Horizontal, 0.5f, 0, true, {-50, 0}, {50, 0}},
        {"right half", eng::FillMethod::Horizontal, 0.5f, 1, true, {50, 0}, {-50, 0}},
        {"bottom quarter", eng::FillMethod::Vertical, 0.25f, 0, true, {0, -80}, {0, -20}},
        {"radial from the top, clockwise", eng::FillMethod::Radial360, 0.25f, 2, true, {40, 40}, {-40, 40}},
        {"radial from the top, anticlockwise", eng::FillMethod::Radial360, 0.25f, 2, false, {-40, 40}, {40, 40}},
        {"radial three quarters from the bottom", eng::FillMethod::Radial360, 0.75f, 0, true, {-40, 40}, {40, -40}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps an earlier sprite from showing through the empty part.
        Ui f;
        auto* s = f.widget("Fill", {0, 0}, {200, 200})->getComponent<eng::UISprite>();
        s->color = eng::Color::hex(0xE8A33D);
        s->fillMethod = c.method;
        s->fillAmount = c.amount;
        s->fillOrigin = c.origin;
        s->fillClockwise = c.clockwise;
        f.frame();
        SDL_Surface* pic = f.renderer.drawOffscreen(f.world);
        // The sample points lie well inside their areas, away from any edge, so the colours can be
        // compared exactly.
        EXPECT_EQ(Ui::pixel(pic, c.filled), 0xE8A33Du) << c.name;
        EXPECT_EQ(Ui::pixel(pic, c.empty), 0x000000u) << c.name;
    }
}
