#pragma once
// The enumerators of a plain enumeration, read from the compiler's own name of
// a function instantiated for each candidate value (no table to keep up to
// date): the level checker lists the kinds that level data chooses per object
// and which of them no level uses.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

/// A plain enumeration's name and its enumerators with their numbers.
struct KindInfo {
    std::string name;
    std::vector<std::pair<int64_t, std::string>> values;
};

namespace detail {

// Enumerators are looked for among these numbers (kinds are small numbers).
constexpr int kKindLow = -1, kKindHigh = 127;

template <class E>
constexpr std::string_view kindTypeName() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "E = ";
    constexpr size_t start = f.find(key) + key.size();
    constexpr size_t end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}

template <class E, E V>
constexpr std::string_view kindValueName() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "V = ";
    constexpr size_t start = f.find(key) + key.size();
    constexpr size_t end = f.find_first_of(";]", start);
    constexpr std::string_view v = f.substr(start, end - start);
    // A number that names no enumerator reads "(E)33".
    if constexpr (v.empty() || v.front() == '(' || (v.front() >= '0' && v.front() <= '9') || v.front() == '-')
        return {};
    else
        return v.substr(v.rfind("::") == std::string_view::npos ? 0 : v.rfind("::") + 2);
}

template <class E, int... I>
KindInfo makeKindInfo(std::integer_sequence<int, I...>) {
    KindInfo k;
    const std::string_view t = kindTypeName<E>();
    k.name = std::string(t.substr(t.rfind("::") == std::string_view::npos ? 0 : t.rfind("::") + 2));
    auto add = [&](int64_t value, std::string_view name) {
        if (!name.empty()) k.values.emplace_back(value, std::string(name));
    };
    (add(I + kKindLow, kindValueName<E, static_cast<E>(I + kKindLow)>()), ...);
    return k;
}

}  // namespace detail

/// The enumerators of E numbered from -1 to 127, found once.
template <class E>
const KindInfo& kindInfo() {
    static const KindInfo info =
        detail::makeKindInfo<E>(std::make_integer_sequence<int, detail::kKindHigh - detail::kKindLow + 1>());
    return info;
}

}  // namespace eng
