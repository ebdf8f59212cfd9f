#pragma once
// Types shared by the two advertising clients.
#include <string>

namespace platform {

enum class AdErrorCode { None, NotInitialised, InvalidRequest, NoFill, NetworkError, NotReady, ShowFailed, AlreadyShowing };

struct AdError {
    AdErrorCode code = AdErrorCode::None;
    std::string message;
};

const char* toString(AdErrorCode code);

}  // namespace platform
