/*
 * Keeps the state of every playback channel and passes changes on to the concrete device through
 * the Output calls. Positions and endings are worked out from each channel's clock and clip
 * length, so they need no report from the output. A channel must be acquired before use and is
 * invalid once released; most calls throw on such a number. One device at a time can be installed
 * as the current one, held by a plain pointer that does not own it.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessAudioDevice.h"

namespace Engine {

namespace {
std::atomic<std::uint64_t> lastDeviceId{0};
AudioDevice* installed = nullptr;
}  // namespace

AudioDevice::AudioDevice() : id_(++lastDeviceId) {}

// Keeps Current from returning a destroyed device. Uninstall compares pointers, so destroying a
// device that is not installed leaves the installed one in place.
AudioDevice::~AudioDevice() {
    Uninstall(this);
}

AudioDevice& AudioDevice::Current() {
    if (installed) return *installed;
    // Built on the first call that finds nothing installed, then kept for the rest of the program.
    static HeadlessAudioDevice silent;
    return silent;
}

void AudioDevice::Install(AudioDevice* device) {
    installed = device;
}

void AudioDevice::Uninstall(AudioDevice* device) {
    if (installed == device) installed = nullptr;
}

int AudioDevice::AcquireChannel() {
    // The lowest free slot is reused and reset, so numbers stay small and no old clip, gain or
    // group carries over. The output hears of a new channel count only when the list grows.
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (!channels_[i].inUse) {
            channels_[i] = Channel{};
            channels_[i].inUse = true;
            return static_cast<int>(i);
        }
    }
    channels_.emplace_back().inUse = true;
    OutputChannelCount(ChannelCount());
    return ChannelCount() - 1;
}

void AudioDevice::ReleaseChannel(int channel) {
    // Stopping comes first because the reset wipes the playing flag that tells Stop to silence the
    // output. Releasing the same channel twice throws.
    Stop(channel);
    Slot(channel) = Channel{};
}

void AudioDevice::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, double fromSeconds) {
    Channel& slot = Slot(channel);
    if (slot.playing) OutputStop(channel);
    if (!clip) throw std::invalid_argument("audio: play without a clip");
    const double length = clip->length();
    double from = std::max(0.0, fromSeconds);
    // Wraps a looping start into the clip: 5 seconds into a 2 second clip starts at 1. Without
    // looping, a start at or past the end leaves the channel not playing.
    if (loop) from = std::fmod(from, length);
    slot.clip = std::move(clip);
    slot.loop = loop;
    slot.playing = from < length;
    slot.clock.Start(from, Now());
    // Comes last, so the slot already describes the new clip when the output is told.
    if (slot.playing) OutputPlay(channel, from);
}

void AudioDevice::Pause(int channel) {
    Channel& slot = Slot(channel);
    if (!slot.playing || slot.clock.paused()) return;
    slot.clock.Pause(Now());
    OutputPause(channel);
}

void AudioDevice::Resume(int channel) {
    Channel& slot = Slot(channel);
    if (!slot.playing || !slot.clock.paused()) return;
    slot.clock.Resume(Now());
    OutputResume(channel);
}

void AudioDevice::Stop(int channel) {
    Channel& slot = Slot(channel);
    if (slot.playing) OutputStop(channel);
    slot.playing = false;
    // Only the playing flag and the clock are reset; clip, gain and group stay on the channel.
    slot.clock = PlaybackClock{};
}

void AudioDevice::SetGain(int channel, float gain) {
    Slot(channel).gain = std::clamp(gain, 0.0f, 1.0f);
    OutputGain(channel);
}

void AudioDevice::SetGroup(int channel, std::string_view group) {
    Channel& slot = Slot(channel);
    if (slot.group == group) return;
    slot.group = std::string(group);
    OutputGain(channel);
}

void AudioDevice::RefreshGains() {
    // Needed after a group's volume changes, since Gain multiplies that volume in but nothing here
    // tells the output of it.
    for (int channel = 0; channel < ChannelCount(); ++channel) {
        if (channels_[static_cast<std::size_t>(channel)].inUse) OutputGain(channel);
    }
}

bool AudioDevice::IsPlaying(int channel) const {
    const Channel& slot = At(channel);
    // The playing flag alone is not enough: it can stay set after a clip that does not loop has
    // reached its end.
    return slot.playing && !slot.clock.paused() && !RanOut(slot);
}

bool AudioDevice::IsPaused(int channel) const {
    const Channel& slot = At(channel);
    return slot.playing && slot.clock.paused();
}

double AudioDevice::Position(int channel) const {
    const Channel& slot = At(channel);
    if (!slot.playing || RanOut(slot)) return 0;
    const double elapsed = slot.clock.Elapsed(Now());
    // The clock runs on across loops, so 5 seconds elapsed on a looping 2 second clip reads as 1.
    return slot.loop ? std::fmod(elapsed, slot.clip->length()) : elapsed;
}

float AudioDevice::Gain(int channel) const {
    const Channel& slot = At(channel);
    return slot.gain * AudioMixer::GroupVolume(slot.group);
}

std::shared_ptr<const AudioClip> AudioDevice::Clip(int channel) const {
    // Answers null for a bad or released channel, where At would throw.
    if (channel < 0 || channel >= ChannelCount() || !channels_[static_cast<std::size_t>(channel)].inUse)
        return nullptr;
    return channels_[static_cast<std::size_t>(channel)].clip;
}

const AudioDevice::Channel& AudioDevice::At(int channel) const {
    if (channel < 0 || channel >= ChannelCount() || !channels_[static_cast<std::size_t>(channel)].inUse) {
        throw std::out_of_range("audio: no channel " + std::to_string(channel) + " on the " +
                                std::string(Name()) + " device");
    }
    return channels_[static_cast<std::size_t>(channel)];
}

AudioDevice::Channel& AudioDevice::Slot(int channel) {
    return const_cast<Channel&>(At(channel));
}

void AudioDevice::MarkFinished(int channel) {
    if (channel < 0 || channel >= ChannelCount()) return;
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    // An end notice is ignored for a channel that has been released, loops or is paused, and a bad
    // number does not throw.
    if (slot.inUse && !slot.loop && !slot.clock.paused()) slot.playing = false;
}

bool AudioDevice::RanOut(const Channel& slot) const {
    // Reads the clip unchecked, so callers test the playing flag first. A looping channel never
    // runs out.
    return !slot.loop && slot.clock.Elapsed(Now()) >= slot.clip->length();
}

}  // namespace Engine
