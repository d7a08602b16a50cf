#include "sdk/online/RunServerClient.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "sdk/backend/CurlDownload.h"

namespace Platform {

namespace {

constexpr std::size_t maxAnswerBytes = 64 * 1024;

RunServerClient::Answer Read(const UrlDownload& download) {
    RunServerClient::Answer answer;
    answer.status = download.status;
    if (download.status == 0) {
        answer.error = download.error.empty() ? "no answer" : download.error;
        return answer;
    }
    const nlohmann::json body = nlohmann::json::parse(download.body, nullptr, false);
    if (!body.is_object()) {
        answer.error = "the server's answer is not JSON";
        return answer;
    }
    const auto text = [&body](const char* name) {
        return body.contains(name) && body[name].is_string() ? body[name].get<std::string>() : std::string();
    };
    const auto number = [&body](const char* name) {
        return body.contains(name) && body[name].is_number() ? body[name].get<double>() : 0.0;
    };
    answer.error = text("error");
    answer.runId = text("id");
    answer.verdict = text("status");
    answer.reason = text("reason");
    answer.board = text("board");
    answer.distance = number("distance");
    answer.rank = static_cast<int>(number("rank"));
    answer.total = static_cast<int>(number("total"));
    return answer;
}

}  // namespace

RunServerClient::RunServerClient(std::string server, PlayerKey key)
    : server_(std::move(server)), key_(std::move(key)) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

RunServerClient::Answer RunServerClient::Submit(const std::string& replayBytes) const {
    const std::string target = "/v1/runs";
    std::vector<std::string> headers = key_.SignedHeaders("POST", target, replayBytes, std::time(nullptr));
    headers.emplace_back("Content-Type: application/octet-stream");
    return Read(CurlDownload::Send(true, server_ + target, headers, replayBytes, maxAnswerBytes, cancelled_));
}

RunServerClient::Answer RunServerClient::Verdict(const std::string& runId) const {
    return Read(CurlDownload::Send(false, server_ + "/v1/runs/" + runId, {}, {}, maxAnswerBytes, cancelled_));
}

}  // namespace Platform
