/*
 * Connects audio assets to the asset database through loader functions. Sound files are decoded
 * before their loader returns. A score instead yields a pending clip of known length, while a
 * background job gets the job of supplying its samples, with a cache file when a temporary folder
 * exists. The clip and the task are tied together, so a reader that cannot wait can force the task
 * to finish.
 */
#include "engine/audio/AudioAssetKinds.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/audio/RenderedScoreCache.h"
#include "engine/audio/ScoreRenderJob.h"
#include "engine/audio/SynthScore.h"
#include "engine/audio/Synthesizer.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/system/Application.h"
#include "engine/system/BackgroundTask.h"
#include "engine/system/BackgroundWork.h"

namespace Engine {

namespace {

std::string Stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

// Scores up to and including this length are finished inside LoadScore; a 2.1 second one is left
// to the background.
constexpr double shortClipSeconds = 2.0;

// Without a temporary folder there is no cache and the job is given none. The key comes from the
// score's content, not its path, and is used both to pick the file name and by the cache itself.
std::optional<RenderedScoreCache> CacheFor(const std::string& path, const AssetDatabase::Json& description,
                                           std::size_t sampleCount) {
    const std::filesystem::path folder = Application::temporaryCachePath();
    if (folder.empty()) return std::nullopt;
    const std::uint64_t key = RenderedScoreCache::KeyOf(description.dump());
    return RenderedScoreCache(RenderedScoreCache::FileFor(folder, Stem(path), key), key, sampleCount);
}

// The clip is there at once; its samples follow from the background, so loading a scene never waits
// for music to be synthesized.
std::shared_ptr<Asset> LoadScore(const std::string& path, const AssetDatabase::Json* description) {
    if (description == nullptr) throw SceneLoadError("audio score '" + path + "': not a JSON file");
    SynthScore score = SynthScore::Parse(*description, path);
    if (score.name.empty()) score.name = Stem(path);
    const double lengthSeconds = score.LengthSeconds();
    // The length and the sample count must be taken before the score is moved into the job below.
    const std::size_t sampleCount = Synthesizer::SampleCount(score);
    auto clip = AudioClip::Pending(score.name, 1, score.sampleRate, sampleCount);
    clip->path = path;
    auto task = BackgroundWork::Start(
        std::make_unique<ScoreRenderJob>(std::move(score), CacheFor(path, *description, sampleCount), clip));
    // The callback shares ownership of the task, so the task lives at least until Fill drops the
    // callback.
    clip->CompleteWith([task] { task->Complete(); });
    // An effect is wanted at the first press and takes milliseconds: made now, not behind the music.
    if (lengthSeconds <= shortClipSeconds) task->Complete();
    return clip;
}

// Taking the decoder as a template argument makes each instance a plain function with the loader
// signature. The JSON argument is unused here.
template <auto Decode>
std::shared_ptr<Asset> LoadFile(const std::string& path, const AssetDatabase::Json*) {
    // The decoder gets the full path, while the clip keeps the path it was asked for by.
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
