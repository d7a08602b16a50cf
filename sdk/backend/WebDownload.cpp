/*
 * Starts a browser fetch and returns at once; the answer comes through one of two callbacks. Both
 * end in Finish, which releases the request and posts the result to the main thread.
 */
#include "sdk/backend/WebDownload.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "engine/core/MainThread.h"

namespace Platform {

namespace {

// Travels as a raw pointer in the fetch's userData, owned by nobody else until Finish takes it.
struct Request {
    std::size_t maxBytes;
    WebDownload::Done onDone;
};

void Finish(emscripten_fetch_t* fetch, UrlDownload download) {
    std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
    // Closing frees the fetch and its data, so the callbacks copy the body or error text
    // beforehand.
    emscripten_fetch_close(fetch);
    Engine::MainThread::Post([onDone = std::move(request->onDone), download = std::move(download)]() mutable {
        onDone(std::move(download));
    });
}

void Succeeded(emscripten_fetch_t* fetch) {
    const auto* request = static_cast<const Request*>(fetch->userData);
    if (fetch->numBytes > request->maxBytes) {
        Finish(fetch, {{}, "the answer is larger than 1 MiB"});
        return;
    }
    // The explicit length is needed because the data is not null-terminated.
    Finish(fetch, {std::string(fetch->data, fetch->numBytes), {}});
}

void Failed(emscripten_fetch_t* fetch) {
    // Status 0 means that no HTTP response arrived.
    const std::string error = fetch->status == 0
                                  ? std::string("the browser could not reach it")
                                  : "HTTP status " + std::to_string(fetch->status) + " " + fetch->statusText;
    Finish(fetch, {{}, error});
}

}  // namespace

void WebDownload::Get(const std::string& url, std::size_t maxBytes, Done onDone) {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = 15000;
    attributes.userData = new Request{maxBytes, std::move(onDone)};
    attributes.onsuccess = Succeeded;
    attributes.onerror = Failed;
    emscripten_fetch(&attributes, url.c_str());
}

}  // namespace Platform
