/*
 * Carries HTTP over Boost.Asio and Beast to Api and back. State accepts sockets and gives each its
 * own strand and Session; a Session loops through Read, OnRead and Write until an error or a close
 * ends it in Close and Drain. Pending handlers hold the Session by shared_ptr, so it lives as long
 * as some operation is outstanding and needs no owner. Sessions refer to the limits and the open
 * count inside State, which must therefore outlive them. Api runs directly on the serving threads,
 * so a slow call holds one of them up.
 */
#include "server/HttpServer.h"

#include <array>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "server/Api.h"

namespace Server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr auto writeTime = std::chrono::seconds(10);
constexpr auto lingerTime = std::chrono::seconds(2);

// Header names are lowered because HttpRequest::Header looks them up exactly. When a header is
// repeated, the last value wins.
HttpRequest RequestOf(const http::request<http::string_body>& message, const std::string& address) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message) {
        std::string name(field.name_string());
        // tolower is undefined for negative values, which a plain char may hold, hence the cast to
        // unsigned char.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        request.headers[name] = std::string(field.value());
    }
    request.body = message.body();
    request.address = address;
    return request;
}

// The text is pasted in without escaping, so `problem` must not contain quotes, backslashes or
// control characters.
HttpResponse Failure(int status, const char* problem) {
    return {status, std::string("{\"error\":\"") + problem + "\"}", "application/json", {}};
}

// One connection: reads a request within the limits, answers it, and reads the next while the
// client keeps the connection alive.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Api& api, const HttpServer::Limits& limits, std::atomic<int>& open)
        : stream_(std::move(socket)),
          deadline_(stream_.get_executor()),
          api_(api),
          limits_(limits),
          open_(open) {
        // Counted here and released in the destructor, so a connection keeps its place until its
        // last handler is gone, the drain after the answer included.
        ++open_;
        beast::error_code error;
        const tcp::endpoint peer = stream_.socket().remote_endpoint(error);
        // The peer may already have left, in which case its address cannot be read. Such
        // connections share the name "unknown", and with it one rate allowance in Api.
        address_ = error ? std::string("unknown") : peer.address().to_string();
    }

    ~Session() { --open_; }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Answers 503 at once when too many connections are open, else reads the first request.
    void Start() {
        // The count already includes this connection: with a limit of 4096, one that sees 4096 is
        // served and one that sees 4097 gets the 503. This cannot move into the constructor,
        // because shared_from_this needs a shared_ptr that already owns the object.
        if (open_ > limits_.connections) return Write(api_.Busy(), true);
        Read();
    }

    void Read() {
        // A Beast parser handles one message, so each request gets a new one. buffer_ is kept, as
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
        parser_->body_limit(limits_.bodyBytes);
        timedOut_ = false;
        // The whole request must be in within its time, not each piece of it: a client that sends a
        // byte now and then holds no connection for long.
        deadline_.expires_after(limits_.requestTime);
        // Cancelling the read, rather than closing the socket as the stream's own timeout does,
        // leaves the connection usable for the 408. The read then completes with an error and
        // OnRead runs as usual. A wait that was cancelled arrives here with an error and does
        // nothing.
        deadline_.async_wait([self = shared_from_this()](beast::error_code error) {
            if (error) return;
            self->timedOut_ = true;
            beast::error_code ignored;
            self->stream_.socket().cancel(ignored);
        });
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
    }

private:
    void OnRead(beast::error_code error) {
        deadline_.cancel();
        // A kept-alive connection with no new request in time just closes.
        if (timedOut_ && !parser_->got_some()) return Close();
        // Tested before the errors below, since a cancelled read would otherwise be reported as a
        // malformed request. The failures that get an answer also close the connection, because
        // the rest of a half-read request cannot be told from a new one.
        if (timedOut_) return Write(Failure(408, "the request took too long to arrive"), true);
        if (error == http::error::end_of_stream || error == asio::error::connection_reset) return Close();
        if (error == http::error::body_limit) return Write(Failure(413, "the body is too large"), true);
        if (error == http::error::header_limit) return Write(Failure(431, "the header is too large"), true);
        if (error) return Write(Failure(400, "the request is not HTTP the server can read"), true);
        const http::request<http::string_body>& message = parser_->get();
        // `message` points into parser_, which the next Read replaces; by then Handle has returned
        // and Write has copied the answer.
        Write(api_.Handle(RequestOf(message, address_)), !message.keep_alive());
    }

    void Write(const HttpResponse& answer, bool close) {
        // async_write keeps only a reference to the message, so the handler below holds the
        // shared_ptr until the write is over.
        auto response = std::make_shared<http::response<http::string_body>>();
        response->result(static_cast<unsigned>(answer.status));
        response->version(11);
        response->set(http::field::server, "spiralrun-server");
        response->set(http::field::content_type, answer.contentType);
        // set replaces a field of the same name, so a header listed twice in the answer is sent
        // once, with its last value.
        for (const auto& [name, value] : answer.headers) response->set(name, value);
        response->body() = answer.body;
        response->keep_alive(!close);
        // Must follow the body, whose size it uses for Content-Length.
        response->prepare_payload();
        stream_.expires_after(writeTime);
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response, close](beast::error_code error, std::size_t) {
                              if (error || close) return self->Close();
                              // The next request is read only after this answer is out, so a
                              // connection has one request in hand at a time and answers keep
                              // their order.
                              self->Read();
                          });
    }

    // Ends the answer, then reads and drops what the client still sends for a moment before the socket
    // closes: closing with unread bytes would reset the connection and could lose the answer on its way.
    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once for the whole drain, not for each read, so a client that keeps sending cannot
        // stretch it. When reading ends, no handler holds the Session and its destructor closes
        // the socket.
        stream_.expires_after(lingerTime);
        Drain();
    }

    void Drain() {
        stream_.async_read_some(asio::buffer(drained_),
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    if (!error) self->Drain();
                                });
    }

    beast::tcp_stream stream_;
    asio::steady_timer deadline_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Api& api_;
    const HttpServer::Limits& limits_;
    std::atomic<int>& open_;
    std::string address_;
    bool timedOut_ = false;
    std::array<char, 4096> drained_{};
};

}  // namespace

struct HttpServer::State {
    State(Api& served, Limits caps) : api(served), limits(caps) {}
    void Accept() {
        acceptor->async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
            // An aborted accept ends the loop; after another error the socket is dropped and
            // accepting goes on.
            if (error == asio::error::operation_aborted) return;
            if (!error) std::make_shared<Session>(std::move(socket), api, limits, open)->Start();
            Accept();
        });
    }

    Api& api;
    Limits limits;
    // Declared before io so that it is destroyed after it: destroying io drops the pending
    // handlers and with them the last Sessions, which still count themselves out here.
    std::atomic<int> open{0};
    asio::io_context io;
    std::optional<tcp::acceptor> acceptor;
    std::vector<std::thread> threads;
};

HttpServer::HttpServer(Api& api, const std::string& host, unsigned short port, Limits limits)
    : state_(std::make_unique<State>(api, limits)) {
    beast::error_code error;
    // Takes a literal address only; a host name such as "localhost" is not looked up and throws.
    const asio::ip::address address = asio::ip::make_address(host, error);
    if (error) throw std::runtime_error("'" + host + "' is not an IP address");
    try {
        state_->acceptor.emplace(state_->io, tcp::endpoint(address, port));
    } catch (const boost::system::system_error& failure) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " +
                                 failure.code().message());
    }
    // Queued before Start because io.run() returns at once when there is no work. Connections are
    // handled only once a thread runs.
    state_->Accept();
}

HttpServer::~HttpServer() {
    Stop();
}

unsigned short HttpServer::Port() const {
    // Asks the socket itself, so a server made with port 0 reports the port the system chose.
    return state_->acceptor->local_endpoint().port();
}

void HttpServer::Start(int threads) {
    for (int i = 0; i < threads; ++i) state_->threads.emplace_back([this] { state_->io.run(); });
}

// Handlers already running finish, while queued ones are left and their clients get no answer.
// Must not be called from a serving thread, which would have to join itself. A second call finds
// no threads, so the destructor may follow an explicit Stop. The io_context stays stopped, so a
// later Start would serve nothing.
void HttpServer::Stop() {
    state_->io.stop();
    for (std::thread& thread : state_->threads) thread.join();
    state_->threads.clear();
}

}  // namespace Server
