/*
 * Registers ContactLog once, outside the header that several tests include.
 */
#include "tests/engine/physics/physics_fixture.h"

namespace test {
TRAPLINE_REGISTER(ContactLog) {}
}  // namespace test
