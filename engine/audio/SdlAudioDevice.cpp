#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/MainThread.h"

namespace Engine {

namespace {

constexpr int requestedFrequency = 44100;
constexpr int requestedChannels = 2;
constexpr int bufferFrames = 1024;
constexpr int mixerVolumeMax = MIX_MAX_VOLUME;

// The open device, for the mixer's callback; there is at most one since the mixer is global.
std::atomic<SdlAudioDevice*> openDevice{nullptr};

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (openDevice.load() != nullptr) {
        error = "the mixer is already open";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SdlError("no audio subsystem");
        return nullptr;
    }
    if (Mix_OpenAudioDevice(requestedFrequency, AUDIO_S16SYS, requestedChannels, bufferFrames, nullptr, 0) <
        0) {
        error = SdlError("failed to open device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(frequency, format, channels));
    Mix_AllocateChannels(0);
    openDevice.store(device.get());
    Mix_ChannelFinished(&SdlAudioDevice::ChannelDoneCallback);
    return device;
}

SdlAudioDevice::SdlAudioDevice(int frequency, std::uint16_t format, int channels)
    : frequency_(frequency),
      format_(format),
      outputChannels_(channels),
      frameBytes_(static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels) {}

SdlAudioDevice::~SdlAudioDevice() {
    Mix_ChannelFinished(nullptr);
    openDevice.store(nullptr);
    Mix_HaltChannel(-1);
    for (Output& output : outputs_) FreeChunk(output);
    if (!closeWhenGone_) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Closing waits for SDL's audio thread, which sleeps out two buffers of silence first: most of a
// short launch's shutdown, and nobody hears it.
void SdlAudioDevice::LeaveOpenAtExit() {
    Mix_HaltChannel(-1);
    closeWhenGone_ = false;
}

double SdlAudioDevice::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SdlAudioDevice::ChannelDoneCallback(int channel) {
    // The mixer's audio thread: hand the news to the main thread and touch nothing else.
    SdlAudioDevice* device = openDevice.load();
    if (device == nullptr) return;
    const std::uint64_t id = device->Id();
    MainThread::Post([channel, id] {
        SdlAudioDevice* live = openDevice.load();
        if (live != nullptr && live->Id() == id) live->OnChannelDone(channel);
    });
}

void SdlAudioDevice::OnChannelDone(int channel) {
    // A replay halts the old chunk first, so the report may be about a sound long replaced.
    if (channel < 0 || channel >= static_cast<int>(outputs_.size()) || Mix_Playing(channel)) return;
    MarkFinished(channel);
    if (!At(channel).playing) FreeChunk(outputs_[static_cast<std::size_t>(channel)]);
}

std::shared_ptr<const SdlAudioDevice::Pcm> SdlAudioDevice::ConvertedPcm(
    const std::shared_ptr<const AudioClip>& clip) {
    auto found = converted_.find(clip.get());
    if (found != converted_.end() && found->second.clip.lock() == clip) return found->second.pcm;

    auto pcm = std::make_shared<Pcm>(MixerPcm(*clip, frequency_, format_, outputChannels_));
    converted_[clip.get()] = Converted{clip, pcm};
    return pcm;
}

std::vector<std::uint8_t> SdlAudioDevice::MixerPcm(const AudioClip& clip, int frequency, std::uint16_t format,
                                                   int channels) {
    const auto& samples = clip.Samples();
    // Our scores are rendered at the mixer's rate: then converting is a scale to 16 bits, and a copy
    // per side for a mono clip on a stereo mixer. One pass, where SDL's stream queues, converts and
    // copies the whole music on the main thread as it starts.
    if (clip.frequency() == frequency && format == AUDIO_S16SYS &&
        (clip.channels() == channels || (clip.channels() == 1 && channels == 2))) {
        const std::size_t copies = static_cast<std::size_t>(channels / clip.channels());
        std::vector<std::uint8_t> pcm(samples.size() * copies * sizeof(std::int16_t));
        auto* out = reinterpret_cast<std::int16_t*>(pcm.data());
        for (const float sample : samples) {
            // As SDL's own conversion: clamped, scaled by 32767, rounded to the nearest.
            const auto value =
                static_cast<std::int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
            for (std::size_t i = 0; i < copies; ++i) *out++ = value;
        }
        return pcm;
    }
    std::vector<std::uint8_t> pcm;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(), format,
                           static_cast<Uint8>(channels), frequency);
    if (stream == nullptr) return pcm;
    SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(float)));
    SDL_AudioStreamFlush(stream);
    pcm.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, pcm.data(), static_cast<int>(pcm.size()));
    const auto frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    pcm.resize(static_cast<std::size_t>(std::max(got, 0)) / frameBytes * frameBytes);
    SDL_FreeAudioStream(stream);
    return pcm;
}

void SdlAudioDevice::OutputPlay(int channel, double fromSeconds) {
    const Channel& slot = At(channel);
    Output& output = outputs_[static_cast<std::size_t>(channel)];
    FreeChunk(output);
    output.pcm = ConvertedPcm(slot.clip);
    const std::size_t frames = output.pcm->size() / static_cast<std::size_t>(frameBytes_);
    if (frames == 0) return;
    const auto startFrame = std::min(frames - 1, static_cast<std::size_t>(fromSeconds * frequency_));
    const std::size_t offset = startFrame * static_cast<std::size_t>(frameBytes_);
    const Uint8* data = output.pcm->data() + offset;
    std::size_t bytes = output.pcm->size() - offset;
    if (slot.loop && offset > 0) {
        // The mixer loops a chunk from its start, so a loop entered mid-clip plays a rotated copy.
        output.rotated.assign(output.pcm->begin() + static_cast<std::ptrdiff_t>(offset), output.pcm->end());
        output.rotated.insert(output.rotated.end(), output.pcm->begin(),
                              output.pcm->begin() + static_cast<std::ptrdiff_t>(offset));
        data = output.rotated.data();
        bytes = output.rotated.size();
    }
    output.chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(data), static_cast<Uint32>(bytes));
    if (output.chunk == nullptr) return;
    Mix_Volume(channel, static_cast<int>(std::lround(Gain(channel) * mixerVolumeMax)));
    Mix_PlayChannel(channel, output.chunk, slot.loop ? -1 : 0);
}

void SdlAudioDevice::OutputPause(int channel) {
    // Mix_Pause records the tick count as its paused flag: at tick 0 the pause would not take.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    Mix_Pause(channel);
}

void SdlAudioDevice::OutputResume(int channel) {
    Mix_Resume(channel);
}

void SdlAudioDevice::OutputStop(int channel) {
    Mix_HaltChannel(channel);
    FreeChunk(outputs_[static_cast<std::size_t>(channel)]);
}

void SdlAudioDevice::OutputGain(int channel) {
    Mix_Volume(channel, static_cast<int>(std::lround(Gain(channel) * mixerVolumeMax)));
}

void SdlAudioDevice::OutputChannelCount(int count) {
    outputs_.resize(static_cast<std::size_t>(count));
    Mix_AllocateChannels(count);
}

void SdlAudioDevice::Update() {
    std::erase_if(converted_, [](const auto& entry) { return entry.second.clip.expired(); });
}

bool SdlAudioDevice::MixerPlaying(int channel) const {
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

int SdlAudioDevice::MixerVolume(int channel) const {
    return Mix_Volume(channel, -1);
}

int SdlAudioDevice::MixerChannels() const {
    return Mix_AllocateChannels(-1);
}

void SdlAudioDevice::FreeChunk(Output& output) {
    if (output.chunk != nullptr) {
        Mix_HaltChannel(static_cast<int>(&output - outputs_.data()));
        Mix_FreeChunk(output.chunk);
        output.chunk = nullptr;
    }
    output.pcm.reset();
    output.rotated.clear();
}

}  // namespace Engine
