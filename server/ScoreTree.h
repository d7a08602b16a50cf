#pragma once

#include <cstdint>
#include <vector>

namespace Server {

// Where a board keeps how many players' best runs end in each tenth of a metre: a Fenwick tree of
// counts over 2^23 buckets (838 km), so the number of players further than a distance is a sum of at
// most 23 of its nodes however many are on the board, and a new best changes at most 23 nodes twice.
// Nodes are numbered from 1; only nodes that ever counted someone are kept.
class ScoreTree {
public:
    static constexpr int depth = 23;
    static constexpr std::int64_t buckets = std::int64_t{1} << depth;
    static constexpr double bucketMetres = 0.1;

    // The bucket of `distance`, from 1; anything past the last bucket is in it.
    [[nodiscard]] static std::int64_t BucketOf(double distance);
    // The nodes whose counts add up to the players in buckets 1 to `bucket`.
    [[nodiscard]] static std::vector<std::int64_t> SumNodes(std::int64_t bucket);
    // The nodes that count a player in `bucket`, the smallest first.
    [[nodiscard]] static std::vector<std::int64_t> CountingNodes(std::int64_t bucket);
};

}  // namespace Server
