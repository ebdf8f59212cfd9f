/*
 * Turns JSON values into typed fields and refuses unsuitable ones with a FieldError. The detail
 * functions hold the shared checks for type, number range and list length; the load functions test
 * the shape of the value, then build the result from those readers. Curves and method calls go
 * further and check key order, key names and component types. Object paths are resolved through
 * the LoadContext, which also supplies the default target of a method call.
 */
#include "engine/core/field_traits.h"

#include <climits>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/type_registry.h"

namespace eng {

namespace detail {

// Values whose text is longer than 40 bytes are cut to 37 plus three dots, so a large object or
// list does not flood the message.
void typeMismatch(const char* want, const nlohmann::json& got) {
    std::string shown = got.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw FieldError(std::string("expected ") + want + ", got " + got.type_name() + " " + shown);
}

float readFloat(const nlohmann::json& j) {
    if (!j.is_number()) typeMismatch("a number", j);
    const double v = j.get<double>();
    // Tested as a double, before narrowing to float could round the value or overflow. Whole
    // numbers are accepted too, so 3 loads as 3.0f.
    if (!std::isfinite(v) || std::fabs(v) > kMaxAuthoredNumber) typeMismatch("a number from -1e6 to 1e6", j);
    return static_cast<float>(v);
}

namespace {
// A whole number of 32 bits; the library would wrap a larger one silently.
int readInt32(const nlohmann::json& j, const char* what) {
    // Goes by how the number is written: 2 passes, 2.0 is stored as a float and is refused.
    if (!j.is_number_integer()) typeMismatch(what, j);
    // Unsigned values are compared as uint64_t, because 18446744073709551615 read as int64_t would
    // become -1 and pass. 2147483647 is accepted, 2147483648 is not.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                               : j.get<int64_t>() < INT_MIN || j.get<int64_t>() > INT_MAX)
        typeMismatch("a whole number of 32 bits", j);
    return static_cast<int>(j.get<int64_t>());
}
}  // namespace

void checkLimit(double v, const FieldLimits& l) {
    // Written as negated comparisons so that NaN, for which every comparison is false, counts as
    // too low and is refused. With positive(), min is 0 and aboveMin is set, so 0 fails and 0.001
    // passes.
    const bool low = l.aboveMin ? !(v > l.min) : !(v >= l.min);
    if (!low && v <= l.max) return;
    std::ostringstream o;
    o << "must be " << (l.aboveMin ? "above " : "from ") << l.min;
    if (l.aboveMin) o << " and at most " << l.max;
    else o << " to " << l.max;
    o << ", got " << v;
    throw FieldError(o.str());
}

bool isNull(const nlohmann::json& j) { return j.is_null(); }

std::string readText(const nlohmann::json& j, const char* what) {
    if (!j.is_string()) typeMismatch(what, j);
    return j.get<std::string>();
}

// Checks only for a 32-bit whole number; which kinds exist is up to the FieldLimits given for the
// field.
int readKindNumber(const nlohmann::json& j) { return readInt32(j, "a kind number"); }

size_t listSize(const nlohmann::json& j) {
    if (!j.is_array()) typeMismatch("a list", j);
    // The vector loader calls this before it reserves memory, so an oversized list fails first.
    // 10000 items pass, 10001 do not.
    if (j.size() > kMaxListItems)
        throw FieldError("a list of " + std::to_string(j.size()) + " items; at most " + std::to_string(kMaxListItems));
    return j.size();
}

// Does not check i: callers keep it below the result of listSize.
const nlohmann::json& listItem(const nlohmann::json& j, size_t i) { return j[i]; }

}  // namespace detail

void FieldTraits<bool>::load(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) detail::typeMismatch("a boolean", j);
    v = j.get<bool>();
}

void FieldTraits<int>::load(int& v, const nlohmann::json& j, LoadContext&) {
    v = detail::readInt32(j, "a whole number");
}

void FieldTraits<float>::load(float& v, const nlohmann::json& j, LoadContext&) { v = detail::readFloat(j); }

// Shares readFloat, so a double field has the same bounds and holds float precision.
void FieldTraits<double>::load(double& v, const nlohmann::json& j, LoadContext&) { v = detail::readFloat(j); }

void FieldTraits<std::string>::load(std::string& v, const nlohmann::json& j, LoadContext&) {
    v = detail::readText(j, "a text");
}

void FieldTraits<Vec2>::load(Vec2& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 2) detail::typeMismatch("[x, y]", j);
    v = {detail::readFloat(j[0]), detail::readFloat(j[1])};
}

void FieldTraits<Vec3>::load(Vec3& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) detail::typeMismatch("[x, y] or [x, y, z]", j);
    // With two items z is set to 0, whatever v held before.
    v = {detail::readFloat(j[0]), detail::readFloat(j[1]), j.size() == 3 ? detail::readFloat(j[2]) : 0.0f};
}

void FieldTraits<Color>::load(Color& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The length is tested first, so s[0] is not reached for an empty text.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') detail::typeMismatch("\"#RRGGBB\" or \"#RRGGBBAA\"", j);
        unsigned value = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            char ch = s[i];
            int d = (ch >= '0' && ch <= '9') ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) detail::typeMismatch("a hex colour", j);
            // Eight hex digits fill the 32 bits exactly, so nothing is shifted out.
            value = value * 16 + static_cast<unsigned>(d);
        }
        // With alpha the colour sits in the upper 24 bits: "#FF000080" gives 0xFF0000 after the
        // shift, and its low byte 0x80 gives 128 / 255, about 0.5.
        if (s.size() == 7) v = Color::hex(value);
        else v = Color::hex(value >> 8, (value & 0xff) / 255.0f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::typeMismatch("a colour", j);
    // Without a fourth item the colour is opaque.
    v = {detail::readFloat(j[0]), detail::readFloat(j[1]), detail::readFloat(j[2]),
         j.size() == 4 ? detail::readFloat(j[3]) : 1.0f};
}

void FieldTraits<Curve>::load(Curve& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "linear") v = Curve::linear();
        else if (s == "easeIn") v = Curve::easeIn();
        else if (s == "easeOut") v = Curve::easeOut();
        else if (s == "easeInOut") v = Curve::easeInOut();
        else throw FieldError("unknown curve '" + s + "' (linear, easeIn, easeOut, easeInOut)");
        return;
    }
    if (!j.is_array() || j.empty()) detail::typeMismatch("a curve preset or a list of keys", j);
    // Called for its length check alone; the count is not needed here.
    detail::listSize(j);
    std::vector<CurveKey> keys;
    for (auto& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) detail::typeMismatch("[time, value(, in, out)]", k);
        // Tangents stay 0 when a key gives only time and value.
        CurveKey key{detail::readFloat(k[0]), detail::readFloat(k[1]), 0, 0};
        if (k.size() == 4) {
            key.inTangent = detail::readFloat(k[2]);
            key.outTangent = detail::readFloat(k[3]);
        }
        // Equal times are refused as well: 0, 0.5, 0.5 fails at the third key.
        if (!keys.empty() && key.time <= keys.back().time) throw FieldError("curve keys must rise in time");
        keys.push_back(key);
    }
    // Assigned only once all keys have passed, so a bad key leaves v as it was.
    v = Curve(std::move(keys));
}

void FieldTraits<MethodCall>::load(MethodCall& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string())
        detail::typeMismatch("{\"target\": path, \"method\": name}", j);
    // Refusing unknown keys makes a misspelt "arg" an error instead of a silently dropped
    // argument.
    for (auto& [key, val] : j.items())
        if (key != "target" && key != "method" && key != "component" && key != "arg")
            throw FieldError("unknown key '" + key + "' in a method call (target, component, method, arg)");
    v.method = j["method"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string()) detail::typeMismatch("a component type name", j["component"]);
        v.component = j["component"].get<std::string>();
        if (!TypeRegistry::instance().find(v.component)) throw FieldError("unknown component type '" + v.component + "'");
    }
    // A path is resolved, a missing key falls back to the current object, and an explicit null
    // matches neither branch, so v.target keeps what it had.
    if (j.contains("target") && !j["target"].is_null()) {
        if (!j["target"].is_string()) detail::typeMismatch("an object path", j["target"]);
        v.target = Ref<GameObject>(ctx.resolveObject(j["target"].get<std::string>()));
    } else if (!j.contains("target")) {
        // No target: the object that holds the binding (a button calling its own component).
        v.target = Ref<GameObject>(ctx.currentObject());
    }
    if (j.contains("arg")) {
        const auto& a = j["arg"];
        // Integers are tested before is_number, which is true for them too; so 3 stays an int
        // while 3.0 becomes a float.
        if (a.is_boolean()) v.arg = a.get<bool>();
        else if (a.is_number_integer()) v.arg = detail::readInt32(a, "a whole number");
        else if (a.is_number()) v.arg = detail::readFloat(a);
        else if (a.is_string()) v.arg = a.get<std::string>();
        else detail::typeMismatch("a number, boolean or text argument", a);
    }
}

}  // namespace eng
