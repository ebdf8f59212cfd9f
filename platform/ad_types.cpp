/*
 * Maps each advertising error code to its enumerator's name as a string literal, so callers have
 * nothing to free. A value outside the enumerators leaves the switch and gives "?".
 */
#include "platform/ad_types.h"

namespace platform {

const char* toString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::None: return "None";
        case AdErrorCode::NotInitialised: return "NotInitialised";
        case AdErrorCode::InvalidRequest: return "InvalidRequest";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NotReady: return "NotReady";
        case AdErrorCode::ShowFailed: return "ShowFailed";
        case AdErrorCode::AlreadyShowing: return "AlreadyShowing";
    }
    return "?";
}

}  // namespace platform
