/*
 * Carries out a component's requests by passing them to the world's schedulers, with the component
 * itself as the key, so stopping or cancelling all affects only its own work. Named calls are
 * first looked up in the registered type.
 */
#include "engine/core/component.h"

#include "engine/core/delayed_calls.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace eng {

Component::~Component() = default;

const Time& Component::time() const { return owner_->world().time(); }

const std::string& Component::typeName() const { return typeInfo().name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, but callbacks wait until the component is attached, created and
    // active, and none run during destruction.
    if (!owner_ || !owner_->activeInHierarchy() || !created_ || destroying_) return;
    if (on) {
        onEnable();
        // start() is queued only if it has not run yet; enabling again later calls just
        // onEnable().
        if (!started_) owner_->world().queueStart(*this);
    } else {
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) { return world().routines().start(*this, std::move(routine)); }

void Component::stopRoutine(RoutineId id) { world().routines().stop(id); }

void Component::stopAllRoutines() { world().routines().stopAll(*this); }

void Component::invoke(std::string_view method, float delaySeconds) {
    // Checked now, so a wrong name is logged at the call and not after the delay.
    if (!typeInfo().findMethod(method)) {
        log::error("Invoke: " + typeName() + " has no method '" + std::string(method) + "'");
        return;
    }
    world().delayedCalls().invoke(*this, method, delaySeconds);
}

void Component::cancelInvoke(std::string_view method) { world().delayedCalls().cancel(*this, method); }

void Component::cancelInvoke() { world().delayedCalls().cancelAll(*this); }

bool Component::isInvoking(std::string_view method) const { return world().delayedCalls().pending(*this, method); }

bool Component::callMethod(std::string_view method) {
    const MethodInfo* m = typeInfo().findMethod(method);
    if (!m) {
        log::error(typeName() + " has no method '" + std::string(method) + "'");
        return false;
    }
    m->call(*this, MethodArg{});
    return true;
}

}  // namespace eng
