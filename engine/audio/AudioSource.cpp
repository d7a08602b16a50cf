/*
 * Drives one channel of the current audio device for a scene component. The channel is taken at
 * the first Play that has a ready clip and is remembered with the device's id, so after a device
 * change HasChannel says no and the next Play takes a new one. Volume, mute and group changes go
 * through ApplyGain, while a clip that is not ready goes through PlayWhenReady, whose callback
 * calls Play again. startTime_ holds the position to start from while nothing is playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/AssetCodec.h"

namespace Engine {

ENGINE_DEFINE_COMPONENT(AudioSource)

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Name("AudioSource")
        .Field("clip", &AudioSource::clip_)
        .Field("loop", &AudioSource::loop_)
        .Field("volume", &AudioSource::volume_)
        .Field("mute", &AudioSource::mute_)
        .Field("outputGroup", &AudioSource::outputGroup_)
        .Field("playOnAwake", &AudioSource::playOnAwake_)
        .Method("Play", &AudioSource::Play)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop);
}

void AudioSource::clip(std::shared_ptr<AudioClip> value) {
    // Setting the same clip again leaves a running sound and a stored start position alone.
    if (value == clip_) return;
    if (HasChannel()) AudioDevice::Current().Stop(channel_);
    waitingForClip_ = false;
    clip_ = std::move(value);
    startTime_ = 0;
}

void AudioSource::loop(bool value) {
    if (value == loop_) return;
    loop_ = value;
    if (!HasChannel()) return;
    // The device takes the loop flag with the play, so a running sound restarts where it is.
    AudioDevice& device = AudioDevice::Current();
    // Read before the Play below, which sets the channel running again; a paused sound therefore
    // has to be paused once more afterwards.
    const bool paused = device.IsPaused(channel_);
    if (!device.IsPlaying(channel_) && !paused) return;
    device.Play(channel_, clip_, loop_, device.Position(channel_));
    if (paused) device.Pause(channel_);
}

void AudioSource::volume(float value) {
    volume_ = std::clamp(value, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::mute(bool value) {
    mute_ = value;
    ApplyGain();
}

void AudioSource::outputGroup(std::string group) {
    outputGroup_ = std::move(group);
    ApplyGain();
}

float AudioSource::time() const {
    if (!HasChannel()) return startTime_;
    const AudioDevice& device = AudioDevice::Current();
    if (!device.IsPlaying(channel_) && !device.IsPaused(channel_)) return startTime_;
    return static_cast<float>(device.Position(channel_));
}

// Clamps into the clip: with a 3 second clip, 5 becomes 3 and -1 becomes 0; without a clip the
// result is 0. An active channel seeks by playing again from there, and startTime_ stays
// untouched.
void AudioSource::time(float seconds) {
    const float clamped = clip_ ? std::clamp(seconds, 0.0f, static_cast<float>(clip_->length())) : 0.0f;
    AudioDevice* device = HasChannel() ? &AudioDevice::Current() : nullptr;
    const bool paused = device && device->IsPaused(channel_);
    if (device && (device->IsPlaying(channel_) || paused)) {
        device->Play(channel_, clip_, loop_, clamped);
        if (paused) device->Pause(channel_);
        return;
    }
    startTime_ = clamped;
}

bool AudioSource::isPlaying() const {
    return HasChannel() && AudioDevice::Current().IsPlaying(channel_);
}

void AudioSource::Play() {
    if (!clip_) return;
    if (!clip_->IsReady()) {
        PlayWhenReady();
        return;
    }
    waitingForClip_ = false;
    const int channel = Channel();
    AudioDevice::Current().Play(channel, clip_, loop_, startTime_);
    // The stored position serves one Play; the next one starts from the beginning unless time is
    // set again.
    startTime_ = 0;
}

void AudioSource::Pause() {
    // There may be no channel to pause yet, so the wish is kept for the callback in PlayWhenReady.
    if (waitingForClip_) pausedWhileWaiting_ = true;
    if (HasChannel()) AudioDevice::Current().Pause(channel_);
}

void AudioSource::UnPause() {
    pausedWhileWaiting_ = false;
    if (HasChannel()) AudioDevice::Current().Resume(channel_);
}

// Clearing waitingForClip_ also cancels a pending start: the callback still runs but finds nothing
// to do.
void AudioSource::Stop() {
    waitingForClip_ = false;
    if (HasChannel()) AudioDevice::Current().Stop(channel_);
    startTime_ = 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseChannel();
}

int AudioSource::Channel() {
    if (!HasChannel()) {
        AudioDevice& device = AudioDevice::Current();
        channel_ = device.AcquireChannel();
        deviceId_ = device.Id();
        // ApplyGain does nothing without a channel, so channel_ and deviceId_ must both be set by
        // now. Volume changes made before this point reach the device here.
        ApplyGain();
    }
    return channel_;
}

// Channel numbers mean something on the device that gave them out, so a number from an earlier
// device counts as none.
bool AudioSource::HasChannel() const {
    return channel_ >= 0 && deviceId_ == AudioDevice::Current().Id();
}

void AudioSource::ApplyGain() {
    if (!HasChannel()) return;
    AudioDevice& device = AudioDevice::Current();
    device.SetGroup(channel_, outputGroup_);
    device.SetGain(channel_, mute_ ? 0.0f : volume_);
}

void AudioSource::PlayWhenReady() {
    // Comes before the early return, so calling Play again while waiting undoes a Pause.
    pausedWhileWaiting_ = false;
    if (waitingForClip_) return;
    waitingForClip_ = true;
    // The clip is held weakly so that the waiting callback does not keep it alive. After Stop and
    // another Play two callbacks may be pending; the first to start the clip clears
    // waitingForClip_, and the other returns.
    clip_->WhenReady([self = Ref<AudioSource>(this), clip = std::weak_ptr<AudioClip>(clip_)] {
        AudioSource* source = self.Get();
        // Stopped, given another clip or gone meanwhile: nothing is owed.
        if (source == nullptr || !source->waitingForClip_ || source->clip_ != clip.lock()) return;
        const bool paused = source->pausedWhileWaiting_;
        source->Play();
        if (paused) source->Pause();
    });
}

void AudioSource::ReleaseChannel() {
    // A channel of an earlier device is just forgotten, never released on the current one, where
    // the number may belong to another source.
    if (HasChannel()) AudioDevice::Current().ReleaseChannel(channel_);
    channel_ = -1;
}

}  // namespace Engine
