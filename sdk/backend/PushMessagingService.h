#pragma once

#include <map>
#include <string>

#include "engine/core/Event.h"

namespace Platform {

struct PushMessage {
    std::string from;
    std::map<std::string, std::string> data;
};

// The back-end's push messaging: subscribing to its events registers for messages. Events arrive
// on the main thread.
class PushMessagingService {
public:
    virtual ~PushMessagingService() = default;

    Engine::Event<const std::string&> OnTokenReceived;
    Engine::Event<const PushMessage&> OnMessageReceived;
};

}  // namespace Platform
