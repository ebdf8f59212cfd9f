/*
 * Gives fetch outcomes and statuses as text. Neither switch has a default, so a compiler that
 * warns about unhandled enumerators can point out a new one; a value outside the enum ends at "?".
 */
#include "platform/remote_settings_client.h"

namespace platform {

const char* toString(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Completed: return "Completed";
        case FetchOutcome::Failed: return "Failed";
        case FetchOutcome::Cancelled: return "Cancelled";
    }
    return "?";
}

const char* toString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::NoFetchYet: return "NoFetchYet";
        case LastFetchStatus::Pending: return "Pending";
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Throttled: return "Throttled";
    }
    return "?";
}

}  // namespace platform
