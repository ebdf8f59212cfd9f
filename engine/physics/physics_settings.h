#pragma once
// Project physics settings: gravity, the fixed step, solver iterations, the
// named layers and which layer pairs collide (content/settings/physics.json).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace eng {

struct PhysicsSettings {
    /// m/s².
    Vec2 gravity{0.0f, -9.81f};
    /// Seconds per physics step.
    double fixedStep = 0.02;
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Layer names by index; "" is an unnamed layer. Index 0 is "Default".
    std::array<std::string, layers::kCount> layerNames{"Default"};
    /// Bit b of row a: layers a and b collide (contacts and triggers). Symmetric.
    std::array<uint32_t, layers::kCount> collisionMatrix;

    PhysicsSettings() { collisionMatrix.fill(0xFFFFFFFFu); }

    bool collides(int a, int b) const { return (collisionMatrix[static_cast<size_t>(a)] >> b) & 1u; }
    /// Sets both (a, b) and (b, a).
    void setCollides(int a, int b, bool on);

    /// Reads the settings object; throws std::runtime_error naming the bad key.
    static PhysicsSettings fromJson(const nlohmann::json& j);
    /// Reads a settings file; throws std::runtime_error naming the file.
    static PhysicsSettings load(const std::filesystem::path& file);
    /// Names the layers in the engine's layer table (used by the loader).
    void defineLayers() const;
};

}  // namespace eng
