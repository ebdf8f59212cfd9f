#pragma once
// The privacy-consent step of the mobile advertising client: update the
// consent information, show the consent form when one is required, and tell
// the bridge whether privacy options must be offered.
#include <optional>

#include "engine/core/type_registry.h"
#include "platform/consent_client.h"

class GDPRScript : public eng::Component {
    TRAPLINE_COMPONENT(GDPRScript)
public:
    /// The consent request carries debug settings (geography, test devices).
    bool test = false;
    /// The consent step has finished.
    bool ShowGDPRPopupDone = false;

    void CallGDPR();
    void OnConsentInfoUpdated(const std::optional<platform::ConsentError>& error);
    void InitADS();
};
