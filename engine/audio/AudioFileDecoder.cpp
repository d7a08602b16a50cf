/*
 * Turns a WAV or Ogg Vorbis file into an AudioClip of interleaved float samples, keeping the
 * file's own channel count and rate. Each decoder has its library read into a buffer the library
 * allocated, copies the samples out as floats, gives that buffer back and then builds the clip.
 * Whatever the library refuses, and a file without samples, ends in Fail, which throws, so a
 * returned clip is never empty.
 */
#include "engine/audio/AudioFileDecoder.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/reflect/SceneLoadError.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw SceneLoadError("audio file '" + file.string() + "': " + reason);
}

// Changes the sample format alone: source and target channels and rate are the same, so SDL
// neither mixes nor resamples. Throws through Fail when SDL cannot convert the format.
std::vector<float> ToFloat(const SDL_AudioSpec& format, Uint8* data, Uint32 length,
                           const std::filesystem::path& file) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, format.channels,
                          format.freq) < 0) {
        Fail(file, std::string("unsupported sample format: ") + SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of 16-bit
    // samples become 2000 bytes of float, a len_mult of at least 2.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        Fail(file, std::string("conversion failed: ") + SDL_GetError());
    // len_cvt is set by SDL_ConvertAudio; a file that already holds floats skips the conversion
    // and keeps its length.
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace

std::shared_ptr<AudioClip> AudioFileDecoder::DecodeWav(const std::filesystem::path& file,
                                                       std::string clipName) {
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &format, &data, &length)) {
        Fail(file, std::string("not a readable WAV file (") + SDL_GetError() + ")");
    }
    std::vector<float> samples;
    // ToFloat may throw, and SDL's buffer has to be freed on that path too.
    try {
        samples = ToFloat(format, data, length, file);
    } catch (...) {
        SDL_FreeWAV(data);
        throw;
    }
    SDL_FreeWAV(data);
    if (samples.empty()) Fail(file, "holds no samples");
    return std::make_shared<AudioClip>(std::move(clipName), format.channels, format.freq, std::move(samples));
}

std::shared_ptr<AudioClip> AudioFileDecoder::DecodeOgg(const std::filesystem::path& file,
                                                       std::string clipName) {
    int channels = 0;
    int rate = 0;
    short* decoded = nullptr;
    // From memory: the web build links SDL2_mixer's stb_vorbis, which is built without file access.
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // A missing or empty file becomes -1 here, so it is reported as unreadable and not as holding
    // no samples.
    const int frames = bytes.empty() ? -1
                                     : stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                                &channels, &rate, &decoded);
    if (frames <= 0 || decoded == nullptr) {
        std::free(decoded);
        Fail(file, frames == 0 ? "holds no samples" : "missing, unreadable or not an Ogg Vorbis file");
    }
    // stb_vorbis counts frames per channel: 1000 stereo frames are 2000 interleaved samples.
    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // Dividing by 32768 maps -32768 to -1 and 16384 to 0.5; the highest value, 32767, stays just
    // below 1.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(decoded[i]) / 32768.0f;
    std::free(decoded);
    return std::make_shared<AudioClip>(std::move(clipName), channels, rate, std::move(samples));
}

}  // namespace Engine
