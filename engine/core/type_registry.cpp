/*
 * Resolves component types, fields and methods by name. Lookups on a type climb its base chain
 * from the type itself, and the registry maps names to descriptions it does not own.
 */
#include "engine/core/type_registry.h"

#include <stdexcept>

namespace eng {

// The nearest declaration wins: a field that a derived type registers under a base field's name
// hides the base one.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t : chain)
        for (auto& f : t->fields) out.push_back(&f);
    return out;
}

const std::vector<const FieldInfo*>& TypeInfo::refFields() const {
    // The cache keeps pointers into the `fields` vectors, so a field added after the first call
    // would be left out and could leave these pointers dangling.
    if (!refFieldsReady_) {
        for (const FieldInfo* f : allFields())
            if (f->remap) refFields_.push_back(f);
        refFieldsReady_ = true;
    }
    return refFields_;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

// Adding the same description again changes nothing; a different one under a taken name throws.
void TypeRegistry::add(TypeInfo* type) {
    auto [it, fresh] = types_.emplace(type->name, type);
    if (!fresh && it->second != type) throw std::logic_error("component type registered twice: " + type->name);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t);
    return out;
}

}  // namespace eng
