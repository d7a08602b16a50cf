#pragma once

#include "sdk/tracking/TrackingConsentLayer.h"

namespace Platform {

// Where no consent question exists (every platform but iOS): no answer ever comes.
class InertTrackingConsent final : public TrackingConsentLayer {};

}  // namespace Platform
