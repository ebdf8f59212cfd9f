/*
 * Gives the consent enums their text forms through three overloads, so the argument's type picks
 * the table. The words start in lower case, and a value outside an enum gives "?".
 */
#include "platform/consent_client.h"

namespace platform {

const char* toString(DebugGeography geography) {
    switch (geography) {
        case DebugGeography::Disabled: return "disabled";
        case DebugGeography::Eea: return "eea";
        case DebugGeography::NotEea: return "notEea";
    }
    return "?";
}

// Shares the words "unknown", "required" and "notRequired" with the ConsentStatus overload, so the
// text alone does not tell which enum it came from.
const char* toString(PrivacyOptionsRequirement requirement) {
    switch (requirement) {
        case PrivacyOptionsRequirement::Unknown: return "unknown";
        case PrivacyOptionsRequirement::Required: return "required";
        case PrivacyOptionsRequirement::NotRequired: return "notRequired";
    }
    return "?";
}

const char* toString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "unknown";
        case ConsentStatus::Required: return "required";
        case ConsentStatus::NotRequired: return "notRequired";
        case ConsentStatus::Obtained: return "obtained";
    }
    return "?";
}

}  // namespace platform
