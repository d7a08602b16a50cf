/*
 * Runs HTTP requests through the browser's fetch and hands each result to a callback. Get and Send
 * fill a heap-allocated Request, and Start vets the address and gives the request to the fetch.
 * The fetch ends in Succeeded or Failed, and both lead to Finish, which takes the Request back,
 * closes the fetch and posts the callback to the main-thread queue. The callback therefore does
 * not run inside Get or Send, even for a refused address.
 */
#include "sdk/backend/WebDownload.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/MainThread.h"
#include "engine/system/InputGates.h"

namespace Platform {

namespace {

struct Request {
    std::size_t maxBytes;
    WebDownload::Done onDone;
    std::string tooLarge;  // the error for an answer past maxBytes
    bool statusIsAnswer = false;
    // What the fetch reads while it runs: the headers as (name, value) pairs ending in a null, and the body.
    std::vector<std::string> headerTexts;
    std::vector<const char*> headers;
    std::string body;
};

// Takes back the ownership that Start released, so it must run once per fetch. Closing frees the
// fetch's data, so callers copy the body into `download` beforehand.
void Finish(emscripten_fetch_t* fetch, UrlDownload download) {
    std::unique_ptr<Request> request(static_cast<Request*>(fetch->userData));
    emscripten_fetch_close(fetch);
    Engine::MainThread::Post([onDone = std::move(request->onDone), download = std::move(download)]() mutable {
        onDone(std::move(download));
    });
}

void Succeeded(emscripten_fetch_t* fetch) {
    const auto* request = static_cast<const Request*>(fetch->userData);
    if (fetch->numBytes > request->maxBytes) {
        Finish(fetch, {{}, request->tooLarge});
        return;
    }
    Finish(fetch, {std::string(fetch->data, fetch->numBytes), {}, fetch->status});
}

void Failed(emscripten_fetch_t* fetch) {
    const auto* request = static_cast<const Request*>(fetch->userData);
    // The fetch reports HTTP error statuses such as 404 as failures. For Send they go through
    // Succeeded, which keeps status and body and still applies the size limit. Status 0 means no
    // answer came, so it stays an error.
    if (request->statusIsAnswer && fetch->status != 0) {
        Succeeded(fetch);
        return;
    }
    const std::string error = fetch->status == 0
                                  ? std::string("the browser could not reach it")
                                  : "HTTP status " + std::to_string(fetch->status) + " " + fetch->statusText;
    Finish(fetch, {{}, error});
}

void Start(const char* method, const std::string& url, std::unique_ptr<Request> request) {
    if (!Engine::InputGates::IsOpenableUrl(url)) {
        Engine::MainThread::Post([onDone = std::move(request->onDone)] {
            onDone({{}, "the address is not a valid http(s) URL"});
        });
        return;
    }
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, method);
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = 15000;
    if (!request->headers.empty()) attributes.requestHeaders = request->headers.data();
    if (!request->body.empty()) {
        attributes.requestData = request->body.data();
        attributes.requestDataSize = request->body.size();
    }
    attributes.onsuccess = Succeeded;
    attributes.onerror = Failed;
    // The fetch reads the headers and body through pointers into the Request, so it has to live
    // until Finish deletes it.
    attributes.userData = request.release();
    emscripten_fetch(&attributes, url.c_str());
}

}  // namespace

void WebDownload::Get(const std::string& url, std::size_t maxBytes, Done onDone) {
    auto request = std::make_unique<Request>();
    request->maxBytes = maxBytes;
    request->tooLarge = "the answer is larger than 1 MiB";
    request->onDone = std::move(onDone);
    Start("GET", url, std::move(request));
}

void WebDownload::Send(bool post, const std::string& url, const std::vector<std::string>& headers,
                       const std::string& body, std::size_t maxBytes, Done onDone) {
    auto request = std::make_unique<Request>();
    request->maxBytes = maxBytes;
    request->onDone = std::move(onDone);
    request->tooLarge = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    request->statusIsAnswer = true;
    request->body = body;
    for (const std::string& header : headers) {
        const std::size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        request->headerTexts.push_back(header.substr(0, colon));
        // "Accept: text/plain" has its colon at 6 and its value from 8. For "X:" the search finds
        // nothing, and the minimum turns that into the length 2, giving an empty value.
        const std::size_t value = std::min(header.find_first_not_of(' ', colon + 1), header.size());
        request->headerTexts.push_back(header.substr(value));
    }
    // Pointers are taken only once headerTexts is complete, since a growing vector moves its
    // strings and would leave earlier pointers dangling.
    for (const std::string& text : request->headerTexts) request->headers.push_back(text.c_str());
    if (!request->headers.empty()) request->headers.push_back(nullptr);
    Start(post ? "POST" : "GET", url, std::move(request));
}

}  // namespace Platform
