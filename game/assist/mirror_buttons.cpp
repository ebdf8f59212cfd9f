/*
 * Moves the listed buttons between their authored places and a mirrored layout. The authored
 * places are captured once, and each `Apply` starts from a fresh copy of them, so switching back
 * and forth restores them exactly and mirroring never builds on itself. `update` compares the
 * stored choice with the layout last applied and does the work only when they differ.
 */
#include "game/assist/mirror_buttons.h"

#include <algorithm>

#include "game/progress/assist_pref.h"

TRAPLINE_REGISTER(MirrorButtons) {
    t.field("Buttons", &MirrorButtons::Buttons);
    t.field("KeepOrder", &MirrorButtons::KeepOrder);
    t.method("Apply", &MirrorButtons::Apply);
}

namespace {

using eng::Anchor;

// Centred anchors have no opposite side and come back unchanged; `Apply` negates their horizontal
// margin instead.
Anchor mirrored(Anchor a) {
    switch (a) {
        case Anchor::Left: return Anchor::Right;
        case Anchor::Right: return Anchor::Left;
        case Anchor::TopLeft: return Anchor::TopRight;
        case Anchor::TopRight: return Anchor::TopLeft;
        case Anchor::BottomLeft: return Anchor::BottomRight;
        case Anchor::BottomRight: return Anchor::BottomLeft;
        default: return a;
    }
}

// On a centred horizontal axis the margin is an offset from the centre.
bool centredX(Anchor a) { return a == Anchor::Center || a == Anchor::Top || a == Anchor::Bottom; }

}  // namespace

void MirrorButtons::onEnable() { Apply(); }

void MirrorButtons::update() {
    if (AssistPref::isOn(AssistOption::LeftHanded) != live_.mirrored) Apply();
}

void MirrorButtons::Apply() {
    if (!live_.taken) {
        for (const auto& b : Buttons) {
            eng::UIAnchor* a = b ? b->getComponent<eng::UIAnchor>() : nullptr;
            if (a) live_.authored.push_back({a, a->anchor, a->margin});
        }
        live_.taken = true;
    }
    const bool mirror = AssistPref::isOn(AssistOption::LeftHanded);
    live_.mirrored = mirror;
    std::vector<Place> places = live_.authored;
    if (mirror) {
        for (Place& p : places) {
            p.side = mirrored(p.side);
            if (centredX(p.side)) p.margin.x = -p.margin.x;
        }
        // The pair trades places, so its buttons keep their order on the other side.
        if (KeepOrder.size() == 2) {
            // Gives `end()` for an empty reference or a button that was not captured, and then no
            // swap takes place.
            auto at = [&](const eng::Ref<eng::GameObject>& o) {
                return std::find_if(places.begin(), places.end(), [&](const Place& p) {
                    return p.anchor && o && &p.anchor->gameObject() == o.get();
                });
            };
            auto first = at(KeepOrder[0]), second = at(KeepOrder[1]);
            if (first != places.end() && second != places.end()) {
                // With left and right at margins 20 and 120 from the left edge, mirroring alone
                // would put left outermost on the right. Swapping gives left 120 and right 20, so
                // left stays on the left.
                std::swap(first->side, second->side);
                std::swap(first->margin, second->margin);
            }
        }
    }
    for (const Place& p : places) {
        // A button destroyed since the capture reads as null here and is skipped.
        if (eng::UIAnchor* a = p.anchor.get()) {
            a->anchor = p.side;
            a->margin = p.margin;
            a->apply();
        }
    }
}
