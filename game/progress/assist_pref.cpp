/*
 * Maps each aid to a store key with its default, and turns the stored speed percentage into the
 * time scale of play.
 */
#include "game/progress/assist_pref.h"

#include <algorithm>

#include "engine/store/key_value_store.h"

namespace AssistPref {

namespace {

struct Switch {
    const char* key;
    bool onByDefault;
};

// Entries must keep the order of AssistOption, because of() uses the enum value as the index.
constexpr std::array<Switch, 5> kSwitches{{
    {"Assist_DeathMarks", true},
    {"Assist_Ghost", true},
    {"Assist_Hints", true},
    {"Assist_Resume", true},
    {"Assist_LeftHanded", false},
}};

constexpr const char* kSpeedKey = "Assist_Speed";

const Switch& of(AssistOption option) { return kSwitches[static_cast<size_t>(option)]; }

}  // namespace

const char* key(AssistOption option) { return of(option).key; }

bool isOn(AssistOption option) {
    const Switch& s = of(option);
    return eng::KeyValueStore::current().getInt(s.key, s.onByDefault ? 1 : 0) != 0;
}

void set(AssistOption option, bool on) { eng::KeyValueStore::current().setInt(of(option).key, on ? 1 : 0); }

int Speed() {
    // A stored 70 is not in kSpeeds and reads as 100; the setter stores what it is given, so this
    // check is the only filter.
    const int stored = eng::KeyValueStore::current().getInt(kSpeedKey, kSpeeds[0]);
    // A value the settings page never writes plays at full speed.
    return std::find(kSpeeds.begin(), kSpeeds.end(), stored) != kSpeeds.end() ? stored : kSpeeds[0];
}

void Speed(int percent) { eng::KeyValueStore::current().setInt(kSpeedKey, percent); }

// 80 gives 0.8. PlayClock compares the world's time scale with this result for exact equality, so
// code that slows play should set this very value.
float playTimeScale() {
    const int percent = Speed();
    return percent == 100 ? 1.0f : static_cast<float>(percent) / 100.0f;
}

}  // namespace AssistPref
