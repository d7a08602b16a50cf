#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Server {

// What the server counts for GET /metrics, in Prometheus' text format: requests by route and status
// with their latencies, verifications by verdict with theirs, and load shed. Labels are the server's
// own names for its routes, never text a client sent. Safe from any thread.
class Metrics {
public:
    // A route's name for its label: "/v1/runs/{id}" for every run's verdict, "other" for what none is.
    [[nodiscard]] static std::string RouteOf(const std::string& method, const std::string& target);

    void CountRequest(const std::string& route, int status, double seconds);
    void CountVerification(bool accepted, double seconds);
    void CountShed(const std::string& why);

    struct Gauges {
        long queued = 0;     // runs waiting for a worker
        long verifying = 0;  // runs a worker holds
    };
    // Everything counted so far, with the store's queue as it is now.
    [[nodiscard]] std::string Text(const Gauges& gauges) const;

private:
    static constexpr std::array<double, 11> requestBuckets = {0.001, 0.0025, 0.005, 0.01, 0.02, 0.05,
                                                              0.1,   0.25,   0.5,   1,    5};
    static constexpr std::array<double, 10> verificationBuckets = {0.1, 0.25, 0.5, 1, 2, 5, 10, 30, 60, 300};
    struct Histogram {
        std::vector<std::uint64_t> counts;  // one a bucket, then +Inf
        double sum = 0;
    };
    static void Observe(Histogram& histogram, const double* bounds, std::size_t size, double seconds);
    static void Write(std::string& out, const std::string& name, const std::string& labels,
                      const Histogram& histogram, const double* bounds, std::size_t size);

    mutable std::mutex lock_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> requestSeconds_;
    std::map<std::string, std::uint64_t> verifications_;
    Histogram verificationSeconds_;
    std::map<std::string, std::uint64_t> shed_;
};

}  // namespace Server
