#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class AudioClip;

// Decodes sound files into clips: WAV through SDL, Ogg Vorbis through stb_vorbis. Neither needs an
// open audio device. Throws SceneLoadError naming the file and what is wrong with it.
class AudioFileDecoder {
public:
    static std::shared_ptr<AudioClip> DecodeWav(const std::filesystem::path& file, std::string clipName);
    static std::shared_ptr<AudioClip> DecodeOgg(const std::filesystem::path& file, std::string clipName);
};

}  // namespace Engine
