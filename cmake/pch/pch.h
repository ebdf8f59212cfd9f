// Precompiled for every target: the standard headers and the engine core that
// nearly every file includes. Keeps parsing off the per-file bill.
#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <coroutine>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
