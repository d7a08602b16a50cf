#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Platform {

// iOS advertising-tracking consent: the answer arrives as a status text on the main thread.
class TrackingConsentLayer {
public:
    virtual ~TrackingConsentLayer() = default;

    Engine::Event<const std::string&> OnAuthorisationChanged;
};

}  // namespace Platform
