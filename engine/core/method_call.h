#pragma once
// A call bound in data: a method of a component on a target object, by name,
// with an optional argument (button presses, tween completions).
#include <string>
#include <variant>

#include "engine/core/ref.h"

namespace eng {

class GameObject;

struct MethodCall {
    Ref<GameObject> target;
    /// Component type that owns the method; empty: the first component that has it.
    std::string component;
    std::string method;
    std::variant<std::monostate, int, float, bool, std::string> arg;

    /// Calls it; false (and a log line) when the target is gone or lacks the method.
    bool invoke() const;
};

}  // namespace eng
