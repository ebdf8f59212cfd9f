#pragma once
// The player's aids, each a switch of its own in the store beside GamePref's
// keys: death marks, the ghost of the last attempt, graded hints and resume
// after the app was killed start on; the slower play speed and the mirrored
// buttons start off. With every aid off the game plays exactly as without them.
#include <array>
#include <string>

#include "engine/core/named_enum.h"

/// One of the on/off aids, as the settings rows name them in data.
enum class AssistOption { DeathMarks, Ghost, Hints, Resume, LeftHanded };

template <>
struct eng::EnumNames<AssistOption> {
    static constexpr std::array names{"deathMarks", "ghost", "hints", "resume", "leftHanded"};
};
template <>
struct eng::FieldTraits<AssistOption> : eng::NamedEnumTraits<AssistOption> {};

namespace AssistPref {

/// Store key of an aid ("Assist_DeathMarks", ...).
const char* key(AssistOption option);
bool isOn(AssistOption option);
void set(AssistOption option, bool on);

/// The play speeds offered, in percent; the first is full speed (the aid off).
inline constexpr std::array<int, 3> kSpeeds{100, 80, 60};
/// Play speed in percent, "Assist_Speed": 100, 80 or 60 (anything else reads 100).
int Speed();
void Speed(int percent);

/// The time scale play runs at: 1, or the chosen speed while the aid is on.
float playTimeScale();
/// A distance some rule steps every frame, slowed with play.
inline float perFrame(float step) { return step * playTimeScale(); }

}  // namespace AssistPref
