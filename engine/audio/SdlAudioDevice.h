#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace Engine {

// Output through SDL2_mixer, one mixer channel per source. Clips are converted to the mixer's format
// once and played from memory; a start inside a clip plays from an offset (a rotated copy when looping).
// The paused flag and the clip are kept in the base, not asked of the mixer: Mix_Pause stores the tick
// count as its flag (lost at tick 0) and Mix_GetChunk still answers after a channel has finished.
class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the sound card (or SDL_AUDIODRIVER's choice); null with `error` set when it cannot.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    [[nodiscard]] std::string_view Name() const override { return "SDL2_mixer"; }
    // Forgets converted copies of clips nobody holds any more.
    void Update() override;
    void LeaveOpenAtExit() override;

    // What the mixer itself says, for tests of the output: is the channel sounding, at which volume (0..128).
    [[nodiscard]] bool MixerPlaying(int channel) const;
    [[nodiscard]] int MixerVolume(int channel) const;
    [[nodiscard]] int MixerChannels() const;

    // `clip` in the mixer's format (`frequency`, SDL audio `format`, `channels`), as SDL converts it.
    [[nodiscard]] static std::vector<std::uint8_t> MixerPcm(const AudioClip& clip, int frequency,
                                                            std::uint16_t format, int channels);

protected:
    [[nodiscard]] double Now() const override;
    void OutputPlay(int channel, double fromSeconds) override;
    void OutputPause(int channel) override;
    void OutputResume(int channel) override;
    void OutputStop(int channel) override;
    void OutputGain(int channel) override;
    void OutputChannelCount(int count) override;

private:
    using Pcm = std::vector<std::uint8_t>;
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<const Pcm> pcm;
    };
    struct Output {
        Mix_Chunk* chunk = nullptr;
        std::shared_ptr<const Pcm> pcm;  // what the chunk points into
        Pcm rotated;
    };

    SdlAudioDevice(int frequency, std::uint16_t format, int channels);
    // Runs on the main thread after the mixer's audio thread reported the channel done.
    void OnChannelDone(int channel);
    static void ChannelDoneCallback(int channel);
    std::shared_ptr<const Pcm> ConvertedPcm(const std::shared_ptr<const AudioClip>& clip);
    void FreeChunk(Output& output);

    int frequency_;
    std::uint16_t format_;
    int outputChannels_;
    int frameBytes_;
    bool closeWhenGone_ = true;
    std::unordered_map<const AudioClip*, Converted> converted_;
    std::vector<Output> outputs_;
};

}  // namespace Engine
