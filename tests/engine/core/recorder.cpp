/*
 * Registers the field label and the method Ping by name.
 */
#include "tests/engine/core/recorder.h"

namespace test {
TRAPLINE_REGISTER(Recorder) {
    t.field("label", &Recorder::label);
    t.method("Ping", &Recorder::Ping);
}
}  // namespace test
