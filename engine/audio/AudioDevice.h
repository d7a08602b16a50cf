#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/PlaybackClock.h"

namespace Engine {

class AudioClip;

// Where audio sources play: numbered channels, one per source. This base keeps each channel's clip,
// loop flag, gain, paused flag and playback clock itself, so what it reports never depends on what
// the sound library happens to answer; implementations add the actual output.
class AudioDevice {
public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device the audio module opened, or a silent headless one when there is none.
    [[nodiscard]] static AudioDevice& Current();
    static void Install(AudioDevice* device);
    static void Uninstall(AudioDevice* device);

    [[nodiscard]] virtual std::string_view Name() const = 0;
    // Distinguishes devices over the process' life, so a source notices that its device changed.
    [[nodiscard]] std::uint64_t Id() const { return id_; }

    [[nodiscard]] int AcquireChannel();
    void ReleaseChannel(int channel);

    // Plays `clip` from `fromSeconds` (wrapped into the clip when looping).
    void Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop, double fromSeconds);
    void Pause(int channel);
    void Resume(int channel);
    void Stop(int channel);
    // Linear gain in [0, 1]; a muted source sends 0 and keeps playing.
    void SetGain(int channel, float gain);
    // The mixer group the channel's source plays in (AudioMixer); its volume scales the gain.
    void SetGroup(int channel, std::string_view group);
    // Sends every channel's gain to the output again, after a group's volume changed.
    void RefreshGains();

    // Playing and not paused.
    [[nodiscard]] bool IsPlaying(int channel) const;
    [[nodiscard]] bool IsPaused(int channel) const;
    // Seconds into the clip; 0 when stopped or finished.
    [[nodiscard]] double Position(int channel) const;
    // What the output plays at: the source's gain times its group's volume.
    [[nodiscard]] float Gain(int channel) const;
    // The clip of the channel's last Play; null for a channel not in use or never played.
    [[nodiscard]] std::shared_ptr<const AudioClip> Clip(int channel) const;

    // Once per frame, from the audio module.
    virtual void Update() {}
    // The program ends right after this device goes: silence now, and let the system take the output
    // back rather than wait for it to drain.
    virtual void LeaveOpenAtExit() {}

protected:
    struct Channel {
        bool inUse = false;
        bool playing = false;
        bool loop = false;
        float gain = 1;
        std::string group;
        std::shared_ptr<const AudioClip> clip;
        PlaybackClock clock;
    };

    // Seconds on the clock the device plays by.
    [[nodiscard]] virtual double Now() const = 0;
    virtual void OutputPlay(int /*channel*/, double /*fromSeconds*/) {}
    virtual void OutputPause(int /*channel*/) {}
    virtual void OutputResume(int /*channel*/) {}
    virtual void OutputStop(int /*channel*/) {}
    virtual void OutputGain(int /*channel*/) {}
    virtual void OutputChannelCount(int /*count*/) {}

    [[nodiscard]] const Channel& At(int channel) const;
    // The output has run out of sound on this channel.
    void MarkFinished(int channel);
    [[nodiscard]] int ChannelCount() const { return static_cast<int>(channels_.size()); }

private:
    Channel& Slot(int channel);
    [[nodiscard]] bool RanOut(const Channel& slot) const;

    std::uint64_t id_;
    std::vector<Channel> channels_;
};

}  // namespace Engine
