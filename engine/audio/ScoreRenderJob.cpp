/*
 * Gets one score's samples slice by slice, then delivers them. The first Step tries the cache; on
 * a miss it builds the synthesizer, and rendering goes on until RenderNotes returns false. Step
 * only records problems; Finish, which must come last, logs them and fills the clip.
 */
#include "engine/audio/ScoreRenderJob.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"

namespace Engine {

namespace {
// A cache that cannot be written (a full disk, a read-only home) is said once per launch, not per score.
bool unwritableCacheReported = false;
}  // namespace

ScoreRenderJob::ScoreRenderJob(SynthScore score, std::optional<RenderedScoreCache> cache,
                               std::weak_ptr<AudioClip> clip)
    : where_(score.name), score_(std::move(score)), cache_(std::move(cache)), clip_(std::move(clip)) {}

bool ScoreRenderJob::Step() {
    if (!cacheTried_) {
        cacheTried_ = true;
        if (ReadCache()) return false;
        // The score is moved away here, so this may run only once; cacheTried_ sees to that.
        synthesizer_.emplace(std::move(score_));
    }
    if (synthesizer_->RenderNotes(notesPerSlice)) return true;
    samples_ = synthesizer_->TakeMix();
    if (cache_) {
        writeProblem_ = cache_->Write(samples_);
    }
    return false;
}

bool ScoreRenderJob::ReadCache() {
    if (!cache_) return false;
    std::string problem;
    auto samples = cache_->Read(problem);
    // A missing file leaves problem empty and goes unreported, while a refused one gives a text
    // such as "x.pcm is damaged (checksum); rendered again".
    if (!problem.empty())
        cacheProblem_ = cache_->file().string() + (problem.starts_with("is ") ? " " : " is ") + problem +
                        "; rendered again";
    if (!samples) return false;
    samples_ = std::move(*samples);
    fromCache_ = true;
    return true;
}

void ScoreRenderJob::Finish() {
    if (!cacheProblem_.empty()) Log::Warning("audio: score '" + where_ + "': " + cacheProblem_);
    if (!writeProblem_.empty() && !unwritableCacheReported) {
        unwritableCacheReported = true;
        Log::Warning("audio: music is synthesized again at every launch, the renders cannot be kept: " +
                     writeProblem_);
    }
    // If the clip is already gone, the samples are dropped with the job.
    if (const auto clip = clip_.lock()) clip->Fill(std::move(samples_));
    StartupTrace::Mark("score '" + where_ + "' ready (" + (fromCache_ ? "from the cache" : "synthesized") +
                       ")");
}

}  // namespace Engine
