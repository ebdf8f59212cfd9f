/*
 * Moves two linked platforms in opposite directions while the player stands on one of them.
 * onContactPersist attaches the player and marks the touched platform as sinking; its update marks
 * the partner as rising, and each platform moves itself toward its own limit. onContactEnd clears
 * the flags on both, which stops them where they are. The pair relies on each platform naming the
 * other as partner.
 */
#include "game/elements/thanh_canbang.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/contact.h"
#include "engine/render/line_renderer.h"
#include "game/core/level_rules.h"
#include "game/elements/riders.h"

TRAPLINE_REGISTER(ThanhCanbang) {
    t.field("NoteConnect", &ThanhCanbang::NoteConnect);
    t.field("ThanhCanbangDoiphuong", &ThanhCanbang::ThanhCanbangDoiphuong);
    t.field("Up", &ThanhCanbang::Up);
    t.field("Down", &ThanhCanbang::Down);
    t.field("speed", &ThanhCanbang::speed);  /// units/s
}

namespace {
// How far each platform travels from where it started.
constexpr float kTravel = 2.0f;
}  // namespace

void ThanhCanbang::start() {
    Line = getComponent<eng::LineRenderer>();
    // The limits are taken once, before any movement, so they stay fixed while the platform
    // travels: one starting at y = 5 moves between 3 and 7.
    const eng::Vec3 p = transform().position();
    MaxPosUp = p + eng::Vec3{0, kTravel, 0};
    MaxPosDown = p - eng::Vec3{0, kTravel, 0};
}

void ThanhCanbang::update() {
    if (eng::LineRenderer* line = Line.get()) {
        // Both ends are given as world positions, and they are refreshed each frame because the
        // platforms move.
        line->useWorldSpace = true;
        line->start = transform().position();
        if (NoteConnect) line->end = NoteConnect->transform().position();
    }
    ThanhCanbang* partner = ThanhCanbangDoiphuong.get();
    // Only the sinking side writes to its partner. The partner then has Down cleared, so its own
    // update writes nothing back.
    if (Down && partner) {
        partner->Down = false;
        partner->Up = true;
    }
    // Scaling by the frame time keeps the speed independent of the frame rate: 2 units/s over 0.02
    // s gives a step of 0.04. moveTowards stops at its target, so a platform at its limit stays
    // there.
    const float step = speed * time().deltaTime();
    if (Up) transform().setPosition(eng::Vec3::moveTowards(transform().position(), MaxPosUp, step));
    if (Down) transform().setPosition(eng::Vec3::moveTowards(transform().position(), MaxPosDown, step));
}

void ThanhCanbang::onContactPersist(const eng::Contact& c) {
    if (c.otherTag() != "Player" || !c.other) return;
    eng::Transform& rider = c.other->transform();
    // Parenting makes the player follow the platform's motion. The test avoids reparenting on each
    // persist call.
    if (rider.parent() != &transform()) rider.setParent(&transform(), true);
    // Up is cleared because this platform may have been rising for its partner; with both flags
    // set, update would apply both moves in one frame.
    Up = false;
    Down = true;
}

void ThanhCanbang::onContactEnd(const eng::Contact& c) {
    if (c.otherTag() != "Player") return;
    // Only the body that left is handed back, to the level node or, without a running level, to
    // this platform's parent.
    if (c.other) c.other->transform().setParent(levelNode(gameObject()), true);
    Up = Down = false;
    if (ThanhCanbang* partner = ThanhCanbangDoiphuong.get()) partner->Up = partner->Down = false;
}

// ---------------------------------------------------------------- level data

namespace {

void checkBalance(const eng::GameObject& level, const level_check::Report& report) {
    level_check::eachComponent<ThanhCanbang>(level, [&](const ThanhCanbang& t) {
        const eng::GameObject& o = t.gameObject();
        if (!o.getComponent<eng::LineRenderer>()) report(&o, "a ThanhCanbang needs a LineRenderer (its rope)");
        if (!t.NoteConnect) report(&o, "ThanhCanbang.NoteConnect must be set (the rope's other end)");
        // The link must run both ways, since update and onContactEnd reach the other platform only
        // through this reference; a one-way pair would answer on one side only.
        const ThanhCanbang* partner = t.ThanhCanbangDoiphuong.get();
        if (!partner) report(&o, "ThanhCanbang.ThanhCanbangDoiphuong must be set (the partner platform)");
        else if (partner == &t) report(&o, "a ThanhCanbang's partner is itself");
        else if (partner->ThanhCanbangDoiphuong.get() != &t)
            report(&o, "a ThanhCanbang's partner must name it back as its own partner");
        if (!(t.speed > 0)) report(&o, "ThanhCanbang.speed must be above 0");
    });
}

bool balances(const eng::GameObject& o) { return o.getComponent<ThanhCanbang>() != nullptr; }

// Initializing this constant is what registers the check and the predicate, before main code can
// ask for them.
const bool registered = level_check::addRule("ThanhCanbang", &checkBalance) &&
                        level_check::addUnmodelled("ThanhCanbang", &balances);

}  // namespace
