#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace Engine {

class AudioClip;
class AudioDevice;

// Plays a clip on a channel of the current audio device. Muting silences the source without
// stopping it; pausing keeps the position for UnPause. A clip whose samples are still on their way
// starts once they are all there (paused, if the source was paused meanwhile), never in pieces.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what is playing.
    void clip(std::shared_ptr<AudioClip> value);
    [[nodiscard]] bool loop() const { return loop_; }
    void loop(bool value);
    // Linear, clamped to [0, 1].
    [[nodiscard]] float volume() const { return volume_; }
    void volume(float value);
    [[nodiscard]] bool mute() const { return mute_; }
    void mute(bool value);
    // The mixer group (AudioMixer) whose volume scales this source; empty for none.
    [[nodiscard]] const std::string& outputGroup() const { return outputGroup_; }
    void outputGroup(std::string group);
    [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool value) { playOnAwake_ = value; }

    // Seconds into the clip. Set while playing or paused, it seeks; set while stopped, the next Play
    // starts there.
    [[nodiscard]] float time() const;
    void time(float seconds);
    // Playing and not paused.
    [[nodiscard]] bool isPlaying() const;
    // Play was asked for a clip that is not ready yet.
    [[nodiscard]] bool isWaitingForClip() const { return waitingForClip_; }

    // Starts the clip from the beginning (or the position set while stopped).
    void Play();
    void Pause();
    // Resumes a paused clip where it was paused; does nothing otherwise.
    void UnPause();
    void Stop();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The channel on the current device, acquired on first use (again if the device changed).
    int Channel();
    [[nodiscard]] bool HasChannel() const;
    void ApplyGain();
    void ReleaseChannel();
    void PlayWhenReady();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    std::string outputGroup_;
    bool playOnAwake_ = false;
    float startTime_ = 0;
    int channel_ = -1;
    std::uint64_t deviceId_ = 0;
    bool waitingForClip_ = false;
    bool pausedWhileWaiting_ = false;
};

}  // namespace Engine
