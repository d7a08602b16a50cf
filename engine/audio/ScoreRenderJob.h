#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/RenderedScoreCache.h"
#include "engine/audio/Synthesizer.h"
#include "engine/system/BackgroundJob.h"

namespace Engine {

class AudioClip;

// Makes a pending clip's samples from its score: from the render kept on disk when that is sound,
// else by synthesizing a few notes per slice and keeping the result for the next launch. The clip
// gets the samples whole, on the main thread.
class ScoreRenderJob final : public BackgroundJob {
public:
    // No cache when `cache` is empty.
    ScoreRenderJob(SynthScore score, std::optional<RenderedScoreCache> cache, std::weak_ptr<AudioClip> clip);

    bool Step() override;
    void Finish() override;

    // Notes per slice: a few milliseconds of synthesis for the game's scores.
    static constexpr std::size_t notesPerSlice = 8;

private:
    bool ReadCache();

    std::string where_;
    SynthScore score_;
    // Made only when the cache has no sound render: its mix buffer is the whole score long.
    std::optional<Synthesizer> synthesizer_;
    std::optional<RenderedScoreCache> cache_;
    std::weak_ptr<AudioClip> clip_;
    bool cacheTried_ = false;
    bool fromCache_ = false;
    std::vector<float> samples_;
    std::string cacheProblem_;
    std::string writeProblem_;
};

}  // namespace Engine
