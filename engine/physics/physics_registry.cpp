// Authored fields of the physics components, as level and template data name them.
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"

namespace eng {

// Binds the names used in data to member pointers, one function per component type. The strings
// are what data refers to, so changing one cuts off data written with the old name, while a member
// can be renamed freely.
struct PhysicsFields {
    static void collider(TypeBuilder<Collider>& t) {
        t.field("offset", &Collider::offset_);          /// local units
        t.field("isTrigger", &Collider::isTrigger_);
        t.field("friction", &Collider::friction_);      /// 0.4
        t.field("bounciness", &Collider::bounciness_);  /// 0
    }
    static void box(TypeBuilder<BoxCollider>& t) {
        t.base<Collider>();
        t.field("size", &BoxCollider::size_, positive());  /// local units, (1, 1)
    }
    static void circle(TypeBuilder<CircleCollider>& t) {
        t.base<Collider>();
        t.field("radius", &CircleCollider::radius_, positive());  /// local units, 0.5
    }
    static void body(TypeBuilder<Body>& t) {
        t.field("bodyType", &Body::type_);  /// 0 dynamic, 1 kinematic, 2 static
        // The lower bound stays above zero because Box2D replaces a mass of zero or less with 1
        // kg, and applyMass hands this value to it directly.
        t.field("mass", &Body::mass_, between(1e-4, 1e6));  /// kg, 1
        t.field("gravityScale", &Body::gravityScale_);
        t.field("linearDamping", &Body::linearDamping_);    /// 1/s
        t.field("angularDamping", &Body::angularDamping_);  /// 1/s
        // Not just a starting value: removeBody and rebuildWorld copy the live motion into
        // velocity_ and angularVelocity_, so the next Box2D body carries on with it.
        t.field("velocity", &Body::velocity_);              /// m/s at the start
        t.field("angularVelocity", &Body::angularVelocity_);  /// degrees/s at the start
        t.field("freezeX", &Body::freezeX_);
        t.field("freezeY", &Body::freezeY_);
        t.field("freezeRotation", &Body::freezeRotation_);
        t.field("simulated", &Body::simulated_);
        t.field("continuous", &Body::continuous_);
        t.field("canSleep", &Body::canSleep_);
        t.method("Wake", &Body::wake);
    }
};

// The macro supplies the builder t that each braced body passes on.
TRAPLINE_REGISTER(Collider) { PhysicsFields::collider(t); }
TRAPLINE_REGISTER(BoxCollider) { PhysicsFields::box(t); }
TRAPLINE_REGISTER(CircleCollider) { PhysicsFields::circle(t); }
TRAPLINE_REGISTER(Body) { PhysicsFields::body(t); }

}  // namespace eng
