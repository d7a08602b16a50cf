/*
 * Keeps counters and timing histograms in memory and prints them in the Prometheus text format.
 * The Count methods and Text take the same mutex, while Observe and Write do the histogram work
 * for them and expect it to be held already. Histograms store separate counts per bucket, and the
 * running totals the format wants are formed only when printing. Labels are printed without
 * escaping, so routes and causes must be plain text.
 */
#include "server/Metrics.h"

#include <fmt/format.h>

namespace Server {

namespace {

// An endpoint added to Api's routes is counted as "other" until it is listed here.
constexpr std::array<const char*, 7> fixedRoutes = {"/healthz",   "/metrics",       "/v1/config", "/v1/runs",
                                                    "/v1/events", "/v1/players/me", "/v1/boards"};

}  // namespace

// Keeps the number of series bounded whatever clients send: four verbs times ten paths, so at most
// 40 routes. "GET /v1/runs/ab12?x=1" becomes "GET /v1/runs/{id}", and a made-up method becomes
// "other".
std::string Metrics::RouteOf(const std::string& method, const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    const std::string verb = method == "GET" || method == "POST" || method == "OPTIONS" ? method : "other";
    if (path.rfind("/v1/runs/", 0) == 0) return verb + " /v1/runs/{id}";
    if (path.rfind("/v1/boards/daily/", 0) == 0) return verb + " /v1/boards/daily/{date}";
    for (const char* route : fixedRoutes) {
        if (path == route) return verb + " " + route;
    }
    return verb + " other";
}

void Metrics::Observe(Histogram& histogram, const double* bounds, std::size_t size, double seconds) {
    // Sized on first use, with one extra slot for times above the last bound.
    if (histogram.counts.empty()) histogram.counts.assign(size + 1, 0);
    // A time equal to a bound belongs to that bucket, as the "le" label (less or equal) promises.
    // With bounds 0.1 and 0.5, a time of 0.1 goes to slot 0, 0.3 to slot 1 and 0.7 to slot 2.
    std::size_t bucket = 0;
    while (bucket < size && seconds > bounds[bucket]) ++bucket;
    ++histogram.counts[bucket];
    histogram.sum += seconds;
}

void Metrics::CountRequest(const std::string& route, int status, double seconds) {
    const std::lock_guard<std::mutex> hold(lock_);
    ++requests_[{route, status}];
    Observe(requestSeconds_[route], requestBuckets.data(), requestBuckets.size(), seconds);
}

void Metrics::CountVerification(bool accepted, double seconds) {
    const std::lock_guard<std::mutex> hold(lock_);
    ++verifications_[accepted ? "accepted" : "refused"];
    Observe(verificationSeconds_, verificationBuckets.data(), verificationBuckets.size(), seconds);
}

void Metrics::CountShed(const std::string& why) {
    const std::lock_guard<std::mutex> hold(lock_);
    // A cause starts at zero the first time it is named, so it has no line in the output until
    // then.
    ++shed_[why];
}

void Metrics::Write(std::string& out, const std::string& name, const std::string& labels,
                    const Histogram& histogram, const double* bounds, std::size_t size) {
    // A histogram with no observations has no slots yet and prints no samples. Otherwise `bounds`
    // and `size` must be those given to Observe, because the loop reads size + 1 slots.
    if (histogram.counts.empty()) return;
    const std::string prefix = labels.empty() ? std::string() : labels + ",";
    std::uint64_t cumulative = 0;
    for (std::size_t bucket = 0; bucket <= size; ++bucket) {
        // Each line includes the buckets below it: slots 2, 1, 1 print as 2, 3, 4. The "+Inf" line
        // therefore equals the total, which is reused as _count.
        cumulative += histogram.counts[bucket];
        const std::string bound = bucket < size ? fmt::format("{}", bounds[bucket]) : std::string("+Inf");
        out += fmt::format("{}_bucket{{{}le=\"{}\"}} {}\n", name, prefix, bound, cumulative);
    }
    const std::string braces = labels.empty() ? std::string() : "{" + labels + "}";
    out += fmt::format("{}_sum{} {}\n{}_count{} {}\n", name, braces, histogram.sum, name, braces, cumulative);
}

std::string Metrics::Text(const Gauges& gauges) const {
    // Held for the whole text, so the counters and histograms in one scrape agree with each other;
    // requests finishing meanwhile wait to be counted.
    const std::lock_guard<std::mutex> hold(lock_);
    std::string out;
    out +=
        "# HELP spiralrun_requests_total HTTP requests answered, by route and status.\n"
        "# TYPE spiralrun_requests_total counter\n";
    for (const auto& [key, count] : requests_)
        out += fmt::format("spiralrun_requests_total{{route=\"{}\",status=\"{}\"}} {}\n", key.first,
                           key.second, count);
    out +=
        "# HELP spiralrun_request_seconds Time to answer a request, by route.\n"
        "# TYPE spiralrun_request_seconds histogram\n";
    for (const auto& [route, histogram] : requestSeconds_) {
        Write(out, "spiralrun_request_seconds", fmt::format("route=\"{}\"", route), histogram,
              requestBuckets.data(), requestBuckets.size());
    }
    out +=
        "# HELP spiralrun_verifications_total Runs re-simulated by this process, by verdict.\n"
        "# TYPE spiralrun_verifications_total counter\n";
    // Both verdicts are printed even before the first run is verified, so each series starts at 0
    // instead of appearing later.
    for (const char* verdict : {"accepted", "refused"}) {
        const auto found = verifications_.find(verdict);
        out += fmt::format("spiralrun_verifications_total{{verdict=\"{}\"}} {}\n", verdict,
                           found == verifications_.end() ? 0 : found->second);
    }
    out +=
        "# HELP spiralrun_verification_seconds Time to re-simulate a run and keep its verdict.\n"
        "# TYPE spiralrun_verification_seconds histogram\n";
    Write(out, "spiralrun_verification_seconds", "", verificationSeconds_, verificationBuckets.data(),
          verificationBuckets.size());
    out +=
        "# HELP spiralrun_shed_total Requests answered 503 to shed load, by cause.\n"
        "# TYPE spiralrun_shed_total counter\n";
    for (const auto& [why, count] : shed_)
        out += fmt::format("spiralrun_shed_total{{cause=\"{}\"}} {}\n", why, count);
    out += fmt::format(
        "# HELP spiralrun_queue_runs Runs waiting for a verdict in the store, all servers' together.\n"
        "# TYPE spiralrun_queue_runs gauge\n"
        "spiralrun_queue_runs{{state=\"queued\"}} {}\nspiralrun_queue_runs{{state=\"verifying\"}} {}\n",
        gauges.queued, gauges.verifying);
    return out;
}

}  // namespace Server
