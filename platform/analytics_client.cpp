/*
 * Names the dependency status; anything but Available reads as "Unavailable".
 */
#include "platform/analytics_client.h"

namespace platform {

const char* toString(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

}  // namespace platform
