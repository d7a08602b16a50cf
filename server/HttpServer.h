#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace Server {

class Api;

// The API over HTTP/1.1 (Boost.Beast on Asio), on a few threads. Each request is capped: its header
// at `headerBytes` (431), its body at `bodyBytes` (413), and the whole request, however slowly it
// trickles in, at `requestTime` (408); a malformed one gets 400. Every answer closes nothing else.
// Past `connections` open at once, a new connection is told 503 with Retry-After and closed.
class HttpServer {
public:
    struct Limits {
        std::size_t headerBytes = 8 * 1024;
        std::size_t bodyBytes = 256 * 1024;
        std::chrono::milliseconds requestTime{10000};
        int connections = 4096;  // open at once; past it a new one is answered 503 and closed
    };

    // Listens on `host`:`port` (0: a free port) at once; throws std::runtime_error when it cannot.
    HttpServer(Api& api, const std::string& host, unsigned short port, Limits limits);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    [[nodiscard]] unsigned short Port() const;
    // Serves on `threads` threads until Stop.
    void Start(int threads);
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Server
