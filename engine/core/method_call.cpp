/*
 * Runs a call that data describes by name, searching the target's components in order and stopping
 * at the first with a matching method. A missing target logs a warning, a missing method an error.
 */
#include "engine/core/method_call.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace eng {

bool MethodCall::invoke() const {
    GameObject* o = target.get();
    if (!o) {
        log::warning("Bound call '" + method + "' has no target");
        return false;
    }
    for (size_t i = 0; i < o->componentCount(); ++i) {
        Component& c = o->componentAt(i);
        // An empty component name skips this filter, so component order decides.
        if (!component.empty() && c.typeInfo().name != component) continue;
        if (const MethodInfo* m = c.typeInfo().findMethod(method)) {
            m->call(c, arg);
            return true;
        }
    }
    log::error("Object '" + o->name + "' has no method '" + method + "'" +
               (component.empty() ? "" : " on " + component));
    return false;
}

}  // namespace eng
