/*
 * Opens the output, installs it as the current device for the module's lifetime and updates it at
 * the start of the frame.
 */
#include "engine/audio/AudioModule.h"

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace Engine {

AudioModule::AudioModule(Output output) {
    AudioMixer::Reset();
    if (output == Output::SoundCard) {
        std::string error;
        device_ = SdlAudioDevice::Open(error);
        if (!device_) Log::Warning("audio: " + error + "; the game runs silent");
    }
    // Has to be read before the headless fallback fills device_.
    silent_ = device_ == nullptr;
    if (!device_) device_ = std::make_unique<HeadlessAudioDevice>();
    AudioDevice::Install(device_.get());
}

// Uninstalls first; device_ is destroyed after this body, so Current never refers to a dead
// device.
AudioModule::~AudioModule() {
    AudioDevice::Uninstall(device_.get());
}

void AudioModule::OnFrameBegin() {
    device_->Update();
}

}  // namespace Engine
