#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "engine/core/RuntimeModule.h"

namespace App {

// Runs the autopilot at the start of every frame, before input is sampled, so its scripted keys and
// clicks land in that frame.
class AutopilotModule final : public Engine::RuntimeModule {
public:
    AutopilotModule(Engine::ScriptedInputSource& input, std::string difficulty, std::uint64_t seed)
        : pilot_(input, std::move(difficulty), seed) {}
    void OnFrameBegin() override { pilot_.Step(); }

private:
    Autopilot pilot_;
};

}  // namespace App
