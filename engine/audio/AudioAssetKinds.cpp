#include "engine/audio/AudioAssetKinds.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"
#include "engine/scene/AssetDatabase.h"

namespace Engine {

namespace {

std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::shared_ptr<Asset> LoadScore(const std::string& path, const AssetDatabase::Json* description) {
    if (description == nullptr) throw SceneLoadError("audio score '" + path + "': not a JSON file");
    const SynthScore score = SynthScore::Parse(*description, path);
    auto clip = std::make_shared<AudioClip>(score.name.empty() ? Stem(path) : score.name, 1, score.sampleRate,
                                            Synthesizer::Render(score));
    clip->path = path;
    return clip;
}

template <auto Decode>
std::shared_ptr<Asset> LoadFile(const std::string& path, const AssetDatabase::Json*) {
    auto clip = Decode(AssetDatabase::FullPath(path), Stem(path));
    clip->path = path;
    return clip;
}

}  // namespace

void AudioAssetKinds::Register() {
    AssetDatabase::RegisterKind("synth", LoadScore);
    AssetDatabase::RegisterExtension(".wav", LoadFile<&AudioFileDecoder::DecodeWav>);
    AssetDatabase::RegisterExtension(".ogg", LoadFile<&AudioFileDecoder::DecodeOgg>);
}

}  // namespace Engine
