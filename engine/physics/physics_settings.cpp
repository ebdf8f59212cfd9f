/*
 * Turns a JSON object into a checked PhysicsSettings, stopping at the first bad value with an
 * exception, so a caller gets a complete result or none. Keys left out keep the struct's defaults.
 * load reads the file and passes its object to fromJson, which takes the layer names before the
 * ignore pairs because the pairs may refer to them. The engine's layer table stays untouched until
 * defineLayers is called on the result.
 */
#include "engine/physics/physics_settings.h"

#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/json_read.h"

namespace eng {

namespace {

[[noreturn]] void bad(const std::string& what) { throw std::runtime_error("physics settings: " + what); }

float number(const nlohmann::json& j, const char* key, double min = -1e4, double max = 1e4) {
    // Written as a negated "inside the range" test so that NaN, which fails both comparisons, is
    // refused too.
    if (!j.is_number() || !(j.get<double>() >= min && j.get<double>() <= max))
        bad(std::string("'") + key + "' must be a number from " + std::to_string(min) + " to " + std::to_string(max));
    return j.get<float>();
}

int layerIndex(const std::array<std::string, layers::kCount>& names, const nlohmann::json& j) {
    if (j.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so -1 fails the first test and 32
        // the second. Comparing as 64 bits keeps a huge number from wrapping into range before the
        // cast.
        if (!j.is_number_unsigned() || j.get<uint64_t>() >= static_cast<uint64_t>(layers::kCount))
            bad("layer number " + j.dump() + " is out of 0..31");
        return static_cast<int>(j.get<uint64_t>());
    }
    if (!j.is_string()) bad("a layer in 'ignore' must be a name or a number");
    // Unnamed layers are skipped so that "" in a pair cannot match the first unused slot.
    for (int i = 0; i < layers::kCount; ++i)
        if (!names[static_cast<size_t>(i)].empty() && names[static_cast<size_t>(i)] == j.get<std::string>()) return i;
    bad("'ignore' names the unknown layer '" + j.get<std::string>() + "'");
}

}  // namespace

void PhysicsSettings::setCollides(int a, int b, bool on) {
    if (a < 0 || b < 0 || a >= layers::kCount || b >= layers::kCount) return;
    auto set = [&](int row, int bit) {
        uint32_t& r = collisionMatrix[static_cast<size_t>(row)];
        // setCollides(2, 5, false) clears bit 5 of row 2, then bit 2 of row 5, which keeps the
        // matrix symmetric.
        r = on ? (r | (1u << bit)) : (r & ~(1u << bit));
    };
    set(a, b);
    set(b, a);
}

PhysicsSettings PhysicsSettings::fromJson(const nlohmann::json& j) {
    static const std::set<std::string> known = {"comment", "gravity", "fixedStep", "velocityIterations",
                                                "positionIterations", "layers", "ignore"};
    if (!j.is_object()) bad("the file must hold an object");
    for (auto& [key, _] : j.items())
        if (!known.count(key))
            bad("unknown key '" + key +
                "' (gravity, fixedStep, velocityIterations, positionIterations, layers, ignore)");
    PhysicsSettings s;
    if (j.contains("gravity")) {
        const auto& g = j["gravity"];
        if (!g.is_array() || g.size() != 2) bad("'gravity' must be [x, y]");
        s.gravity = {number(g[0], "gravity"), number(g[1], "gravity")};
    }
    // A step much shorter than a frame, or many solver rounds, would stall every frame.
    if (j.contains("fixedStep")) s.fixedStep = number(j["fixedStep"], "fixedStep", 0.001, 0.1);
    auto iterations = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        if (!v.is_number_unsigned() || v.get<uint64_t>() < 1 || v.get<uint64_t>() > 100)
            bad(std::string("'") + key + "' must be a whole number from 1 to 100");
        out = static_cast<int>(v.get<uint64_t>());
    };
    iterations("velocityIterations", s.velocityIterations);
    iterations("positionIterations", s.positionIterations);
    if (j.contains("layers")) {
        const auto& l = j["layers"];
        if (!l.is_array() || l.size() > static_cast<size_t>(layers::kCount)) bad("'layers' must be a list of at most 32 names");
        for (size_t i = 0; i < l.size(); ++i) {
            if (!l[i].is_string()) bad("layer " + std::to_string(i) + " must be a name (\"\" for unused)");
            s.layerNames[i] = l[i].get<std::string>();
        }
        // An empty list passes, since the struct already names index 0 "Default".
        if (s.layerNames[0] != "Default") bad("layer 0 must be \"Default\"");
        // A repeated name would make 'ignore' ambiguous: layerIndex returns the first match.
        // Unnamed layers may repeat.
        for (size_t i = 0; i < s.layerNames.size(); ++i)
            for (size_t k = i + 1; k < s.layerNames.size(); ++k)
                if (!s.layerNames[i].empty() && s.layerNames[i] == s.layerNames[k])
                    bad("the layer name '" + s.layerNames[i] + "' is used twice");
    }
    if (j.contains("ignore")) {
        const auto& ig = j["ignore"];
        if (!ig.is_array()) bad("'ignore' must be a list of [layer, layer] pairs");
        for (const auto& p : ig) {
            if (!p.is_array() || p.size() != 2) bad("each 'ignore' entry must be [layer, layer]");
            // Both ends may be the same layer, which stops its members from meeting each other.
            s.setCollides(layerIndex(s.layerNames, p[0]), layerIndex(s.layerNames, p[1]), false);
        }
    }
    return s;
}

PhysicsSettings PhysicsSettings::load(const std::filesystem::path& file) {
    // Read outside the try block, so an exception from reading passes through unchanged and only
    // errors from fromJson gain the file name here.
    const nlohmann::json j = readJsonFile(file);
    try {
        return fromJson(j);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

void PhysicsSettings::defineLayers() const {
    // Starts at 1 because index 0 keeps its fixed name. Unnamed layers are passed on as well, as
    // empty strings.
    for (int i = 1; i < layers::kCount; ++i) layers::define(i, layerNames[static_cast<size_t>(i)]);
}

}  // namespace eng
