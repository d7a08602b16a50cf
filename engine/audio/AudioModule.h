#pragma once

#include <memory>

#include "engine/core/RuntimeModule.h"

namespace Engine {

class AudioDevice;

// The audio part of the frame: opens the device the sources play on.
// Without a usable sound card it warns once and runs silent on the headless device.
class AudioModule final : public RuntimeModule {
public:
    enum class Output { SoundCard, Headless };

    explicit AudioModule(Output output = Output::SoundCard);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    [[nodiscard]] AudioDevice& Device() { return *device_; }
    [[nodiscard]] bool IsSilent() const { return silent_; }

    void OnFrameBegin() override;

private:
    std::unique_ptr<AudioDevice> device_;
    bool silent_ = true;
};

}  // namespace Engine
