/*
 * Returns a reference, so the empty fallback is static and outlives the call.
 */
#include "engine/physics/contact.h"

#include "engine/core/game_object.h"

namespace eng {

const std::string& Contact::otherTag() const {
    static const std::string none;
    if (other) return other->tag;
    return keptTag ? *keptTag : none;
}

}  // namespace eng
