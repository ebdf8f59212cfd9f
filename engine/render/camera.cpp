/*
 * Picks the camera a world is seen through and converts points between world units, screen pixels
 * and UI units. The conversions all start from the current screen size, and view() combines it
 * with the object's position and orthographicSize. The UI conversions first turn UI units into
 * pixels or back, then rely on the same view, so the spaces stay consistent.
 */
#include "engine/render/camera.h"

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// The first enabled camera at or under `o`, pre-order; asked several times a
// frame, so it walks without building lists.
Camera* firstCamera(GameObject& o) {
    // An inactive object ends the walk for its whole subtree, so cameras below it are not
    // considered.
    if (!o.activeInHierarchy()) return nullptr;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        if (c.enabled() && c.typeInfo().isA(Camera::staticType())) return static_cast<Camera*>(&c);
    }
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (Camera* c = firstCamera(t.child(i).gameObject())) return c;
    return nullptr;
}

}  // namespace

Camera* Camera::main(const World& world) {
    for (auto& root : world.roots())
        if (Camera* c = firstCamera(*root)) return c;
    return nullptr;
}

float Camera::aspect() const {
    const ScreenSize s = screenSize(world());
    return static_cast<float>(s.width) / static_cast<float>(s.height);
}

Vec2 Camera::halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

View Camera::view() const {
    const ScreenSize s = screenSize(world());
    return view(s.width, s.height);
}

View Camera::view(int width, int height) const {
    View v;
    v.center = transform().position().xy();
    v.width = width;
    v.height = height;
    // Pixels per world unit: 720 pixels with a half height of 5 give 72. The floor keeps a zero or
    // negative size, which code can assign directly, from dividing by zero.
    v.ppu = static_cast<float>(height) / (2.0f * std::max(orthographicSize, 1e-4f));
    return v;
}

Vec2 Camera::worldToScreen(Vec3 p) const { return view().toScreen(p.xy()); }

Vec3 Camera::screenToWorld(Vec2 px) const { return Vec3(view().toUnits(px)); }

Vec3 Camera::uiToWorld(Vec2 ui) const {
    const ScreenSize s = screenSize(world());
    const float k = static_cast<float>(s.height) / kUIHeight;  // pixels per UI unit
    // UI y grows upward and pixel y downward, hence the minus. On a screen 1600 pixels tall k is
    // 2, so UI (0, 100) lies 200 pixels above the centre.
    return screenToWorld({s.width * 0.5f + ui.x * k, s.height * 0.5f - ui.y * k});
}

Vec2 Camera::worldToUI(Vec3 p) const {
    const ScreenSize s = screenSize(world());
    const float k = static_cast<float>(s.height) / kUIHeight;
    const Vec2 px = worldToScreen(p);
    return {(px.x - s.width * 0.5f) / k, (s.height * 0.5f - px.y) / k};
}

TRAPLINE_REGISTER(Camera) {
    t.field("orthographicSize", &Camera::orthographicSize, positive());
    t.field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace eng
