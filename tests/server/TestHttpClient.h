#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Testing {

// A client of the server under test: one kept-alive connection for well-formed requests, and raw
// bytes (paced, cut short) for the malformed ones a hostile client sends.
class TestHttpClient {
public:
    struct Reply {
        int status = 0;  // 0: the connection closed without an answer
        std::string body;
        std::string retryAfter;
        std::string allowOrigin;
    };

    // Connects from `from`, one of the loopback addresses (127.0.0.0/8): another address to the server.
    explicit TestHttpClient(unsigned short port, std::string from = "127.0.0.1")
        : port_(port), from_(std::move(from)) {}

    // `headers` are "Name: value" lines. A kept connection the server closed meanwhile is made again.
    Reply Send(const std::string& method, const std::string& target,
               const std::vector<std::string>& headers = {}, const std::string& body = {}) {
        const bool kept = stream_ != nullptr;
        Reply reply = SendOnce(method, target, headers, body);
        if (reply.status == 0 && kept) reply = SendOnce(method, target, headers, body);
        return reply;
    }

private:
    Reply SendOnce(const std::string& method, const std::string& target,
                   const std::vector<std::string>& headers, const std::string& body) {
        namespace http = boost::beast::http;
        if (!stream_) Connect();
        http::request<http::string_body> request(http::string_to_verb(method), target, 11);
        request.set(http::field::host, "127.0.0.1");
        for (const std::string& header : headers) {
            const std::size_t colon = header.find(':');
            request.set(header.substr(0, colon), header.substr(colon + 2));
        }
        request.body() = body;
        request.prepare_payload();
        boost::beast::error_code error;
        http::write(*stream_, request, error);
        Reply reply = ReadReply(error);
        if (reply.status == 0 || error) stream_.reset();
        return reply;
    }

public:
    // Writes `bytes` on a connection of its own, the first `head` of them at once and the rest in pieces
    // of `piece` bytes, `pause` apart, until the server stops reading; then reads the answer.
    Reply SendRaw(const std::string& bytes, std::size_t head = std::string::npos, std::size_t piece = 1,
                  std::chrono::milliseconds pause = {}) {
        boost::asio::io_context io;
        boost::beast::tcp_stream raw(io);
        raw.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_));
        boost::beast::error_code error;
        const std::size_t first = std::min(head, bytes.size());
        boost::asio::write(raw.socket(), boost::asio::buffer(bytes.data(), first), error);
        for (std::size_t at = first; at < bytes.size() && !error && !Answered(raw); at += piece) {
            std::this_thread::sleep_for(pause);
            boost::asio::write(raw.socket(),
                               boost::asio::buffer(bytes.data() + at, std::min(piece, bytes.size() - at)),
                               error);
        }
        boost::beast::flat_buffer buffer;
        return ReadFrom(raw, buffer);
    }

private:
    // The server has written something (its answer) or closed.
    static bool Answered(boost::beast::tcp_stream& stream) {
        boost::beast::error_code error;
        return stream.socket().available(error) > 0 || error;
    }

    void Connect() {
        stream_ = std::make_unique<boost::beast::tcp_stream>(io_);
        stream_->socket().open(boost::asio::ip::tcp::v4());
        stream_->socket().bind(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address(from_), 0));
        stream_->connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_));
    }

    Reply ReadReply(boost::beast::error_code& error) {
        if (error) return {};
        return ReadFrom(*stream_, buffer_);
    }

    static Reply ReadFrom(boost::beast::tcp_stream& stream, boost::beast::flat_buffer& buffer) {
        namespace http = boost::beast::http;
        boost::beast::error_code error;
        http::response<http::string_body> response;
        stream.expires_after(std::chrono::seconds(20));
        http::read(stream, buffer, response, error);
        if (error) return {};
        Reply reply;
        reply.status = static_cast<int>(response.result_int());
        reply.body = response.body();
        reply.retryAfter = std::string(response[http::field::retry_after]);
        reply.allowOrigin = std::string(response[http::field::access_control_allow_origin]);
        return reply;
    }

    unsigned short port_;
    std::string from_;
    boost::asio::io_context io_;
    std::unique_ptr<boost::beast::tcp_stream> stream_;
    boost::beast::flat_buffer buffer_;
};

}  // namespace Testing
