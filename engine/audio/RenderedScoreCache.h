#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One rendered score kept on disk between launches, so a score is synthesized once per version of
// its text and of the synthesizer. A file that is damaged, cut short or made for another score or
// synthesizer is never played: Read refuses it and the next Write replaces it. Any thread.
class RenderedScoreCache {
public:
    // `file` is where the render lives; `key` names the score text and synthesizer it was made from;
    // `sampleCount` is how many samples the clip has.
    RenderedScoreCache(std::filesystem::path file, std::uint64_t key, std::size_t sampleCount);

    // The key of a score's text (as the asset database parsed it) rendered by this synthesizer.
    [[nodiscard]] static std::uint64_t KeyOf(std::string_view scoreText);
    // "IntroLoop-0123456789abcdef.pcm" in `folder`.
    [[nodiscard]] static std::filesystem::path FileFor(const std::filesystem::path& folder,
                                                       std::string_view stem, std::uint64_t key);

    // The samples; nullopt when there is no usable file, with `problem` saying why when a file was
    // there but refused (empty when there simply was none).
    [[nodiscard]] std::optional<std::vector<float>> Read(std::string& problem) const;
    // Replaces the file whole (a reader never sees half of it); returns what went wrong, or empty.
    [[nodiscard]] std::string Write(const std::vector<float>& samples) const;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::uint64_t key_;
    std::size_t sampleCount_;
};

}  // namespace Engine
