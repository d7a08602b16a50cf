/*
 * Turns a distance into its bucket and a bucket into the Fenwick nodes to read or change, by
 * taking away or adding a node number's lowest set bit.
 */
#include "server/ScoreTree.h"

#include <algorithm>
#include <cmath>

namespace Server {

std::int64_t ScoreTree::BucketOf(double distance) {
    // Written as a negation so that NaN lands in bucket 1 too.
    if (!(distance > 0)) return 1;
    const double bucket = std::floor(distance / bucketMetres) + 1;
    // Compared as doubles first, since casting an infinite or huge value to an integer is
    // undefined.
    return bucket >= static_cast<double>(buckets) ? buckets : static_cast<std::int64_t>(bucket);
}

std::vector<std::int64_t> ScoreTree::SumNodes(std::int64_t bucket) {
    std::vector<std::int64_t> nodes;
    // Bucket 6 gives nodes 6 and 4, which count buckets 5 to 6 and 1 to 4.
    for (std::int64_t node = std::min(bucket, buckets); node > 0; node -= node & -node) nodes.push_back(node);
    return nodes;
}

std::vector<std::int64_t> ScoreTree::CountingNodes(std::int64_t bucket) {
    std::vector<std::int64_t> nodes;
    for (std::int64_t node = bucket; node > 0 && node <= buckets; node += node & -node) nodes.push_back(node);
    return nodes;
}

}  // namespace Server
