#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/backend/UrlDownload.h"
#include "sdk/online/PlayerKey.h"
#include "sdk/online/ServerCall.h"

namespace Platform {

// What one player asks the game's server: a run's replay sent, signed; a run's verdict; a day's
// board. It makes the requests and reads the answers; a ServerCall (or a blocking download) carries them.
class RunServerClient {
public:
    struct Answer {
        long status = 0;      // the HTTP status; 0 when no answer came
        std::string error;    // the server's "error", or why nothing came back
        std::string runId;    // of the run sent or asked about
        std::string verdict;  // queued, verifying, accepted or refused
        std::string reason;   // why it was refused
        std::string board;
        double distance = 0;  // the server's own, once accepted
        int rank = 0;
        int total = 0;
    };
    struct BoardRow {
        int rank = 0;
        std::string player;  // the player's public key
        std::string name;    // empty when the player chose none
        double distance = 0;
        int continues = 0;
        bool verified = false;
    };
    struct Board {
        std::string error;  // empty when the board was read
        long status = 0;    // 0 when no answer came
        int total = 0;      // players on the board
        std::vector<BoardRow> top;
        std::vector<BoardRow> around;  // the player's neighbours, the player among them
    };
    static constexpr int boardRows = 10;

    // `server`: http(s)://HOST[:PORT], without a trailing path.
    RunServerClient(std::string server, PlayerKey key);

    // Answered 202 when queued; 409 with the run's id when the server has it already.
    [[nodiscard]] ServerCall::Request Submit(const std::string& replayBytes, std::int64_t unixSeconds) const;
    [[nodiscard]] ServerCall::Request Verdict(const std::string& runId) const;
    // The top ten of the daily course of `date` (YYYY-MM-DD) and the players around this one.
    [[nodiscard]] ServerCall::Request DailyBoard(const std::string& date) const;

    [[nodiscard]] static Answer ReadAnswer(const UrlDownload& download);
    [[nodiscard]] static Board ReadBoard(const UrlDownload& download);
    [[nodiscard]] const PlayerKey& Key() const { return key_; }

private:
    std::string server_;
    PlayerKey key_;
};

}  // namespace Platform
