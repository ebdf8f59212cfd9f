#pragma once
// Named layers (32 at most). "Default" is layer 0; the physics settings name
// the others and say which pairs collide.
#include <optional>
#include <string>
#include <string_view>

namespace eng::layers {

constexpr int kCount = 32;
/// Index of a named layer, or nullopt.
std::optional<int> fromName(std::string_view name);
/// Name of a layer ("" when unnamed).
std::string name(int index);
/// Names a layer (replaces what was there). "Default" stays 0.
void define(int index, std::string name);
/// Forgets every name but "Default".
void reset();
/// The file that named the layers (for messages); empty when none did.
void setSource(std::string file);
/// "layers: Default, Ground, ... (named in FILE)", for a message about a layer
/// that data names and the settings do not.
std::string known();

}  // namespace eng::layers
