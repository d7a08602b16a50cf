/*
 * Builds the requests to the run server and turns its JSON answers into plain structs, without
 * sending anything itself. Submissions are signed with the player's key, while verdict and board
 * requests go without headers. Both readers take the status first and pass the body through
 * ObjectOf, whose error text ends the reading early. Missing or mistyped fields become empty
 * strings or zeros.
 */
#include "sdk/online/RunServerClient.h"

#include <nlohmann/json.hpp>

namespace Platform {

namespace {

using Json = nlohmann::json;

// The contains test has to come first: operator[] on a const JSON object must not be given a
// missing key.
std::string TextOf(const Json& object, const char* name) {
    return object.contains(name) && object[name].is_string() ? object[name].get<std::string>()
                                                             : std::string();
}

double NumberOf(const Json& object, const char* name) {
    return object.contains(name) && object[name].is_number() ? object[name].get<double>() : 0.0;
}

// The JSON object the server answered, or none with `error` saying why.
Json ObjectOf(const UrlDownload& download, std::string& error) {
    if (download.status == 0) {
        error = download.error.empty() ? "no answer" : download.error;
        return {};
    }
    // With exceptions turned off, broken text gives a discarded value, which fails the object test
    // below just as an array or a bare number does.
    Json body = Json::parse(download.body, nullptr, false);
    if (!body.is_object()) {
        error = "the server's answer is not JSON";
        return {};
    }
    return body;
}

std::vector<RunServerClient::BoardRow> RowsOf(const Json& board, const char* name) {
    std::vector<RunServerClient::BoardRow> rows;
    if (!board.contains(name) || !board[name].is_array()) return rows;
    for (const Json& row : board[name]) {
        if (!row.is_object()) continue;
        // Only a JSON true marks the row verified; the string "true" or the number 1 does not.
        rows.push_back({static_cast<int>(NumberOf(row, "rank")), TextOf(row, "player"), TextOf(row, "name"),
                        NumberOf(row, "distance"), static_cast<int>(NumberOf(row, "continues")),
                        row.contains("verified") && row["verified"] == true});
    }
    return rows;
}

}  // namespace

RunServerClient::RunServerClient(std::string server, PlayerKey key)
    : server_(std::move(server)), key_(std::move(key)) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

ServerCall::Request RunServerClient::Submit(const std::string& replayBytes, std::int64_t unixSeconds) const {
    const std::string target = "/v1/runs";
    // The signature covers the path without the server's address, and exactly the bytes sent as
    // the body, so neither may be changed after this.
    std::vector<std::string> headers = key_.SignedHeaders("POST", target, replayBytes, unixSeconds);
    headers.emplace_back("Content-Type: application/octet-stream");
    return {true, server_ + target, std::move(headers), replayBytes};
}

ServerCall::Request RunServerClient::Verdict(const std::string& runId) const {
    return {false, server_ + "/v1/runs/" + runId, {}, {}};
}

ServerCall::Request RunServerClient::DailyBoard(const std::string& date) const {
    // For 2024-05-01 the path is /v1/boards/daily/2024-05-01?limit=10&around= followed by the
    // player's 64 hex digits.
    return {false,
            server_ + "/v1/boards/daily/" + date + "?limit=" + std::to_string(boardRows) +
                "&around=" + key_.PublicHex(),
            {},
            {}};
}

RunServerClient::Answer RunServerClient::ReadAnswer(const UrlDownload& download) {
    Answer answer;
    // Set before the body is parsed, so a 413 that comes with an HTML page still reaches the
    // outbox as a 413.
    answer.status = download.status;
    const Json body = ObjectOf(download, answer.error);
    if (!answer.error.empty()) return answer;
    // Fields are read whatever the status, because a 409 also carries the run's id.
    answer.error = TextOf(body, "error");
    answer.runId = TextOf(body, "id");
    answer.verdict = TextOf(body, "status");
    answer.reason = TextOf(body, "reason");
    answer.board = TextOf(body, "board");
    answer.distance = NumberOf(body, "distance");
    answer.rank = static_cast<int>(NumberOf(body, "rank"));
    answer.total = static_cast<int>(NumberOf(body, "total"));
    return answer;
}

RunServerClient::Board RunServerClient::ReadBoard(const UrlDownload& download) {
    Board board;
    board.status = download.status;
    const Json body = ObjectOf(download, board.error);
    if (!board.error.empty()) return board;
    // Unlike ReadAnswer, only a 200 is read further. A 503 whose JSON has no "error" gives "HTTP
    // 503", so a failed board does not end with an empty error.
    if (download.status != 200) {
        board.error = TextOf(body, "error");
        if (board.error.empty()) board.error = "HTTP " + std::to_string(download.status);
        return board;
    }
    board.total = static_cast<int>(NumberOf(body, "total"));
    board.top = RowsOf(body, "top");
    board.around = RowsOf(body, "around");
    return board;
}

}  // namespace Platform
