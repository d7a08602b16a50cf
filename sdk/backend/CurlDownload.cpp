#include "sdk/backend/CurlDownload.h"

#include <curl/curl.h>

#include <mutex>

namespace Platform {

namespace {

struct Body {
    std::string* text;
    std::size_t maxBytes;
    bool tooLong = false;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    if (body->text->size() + size * count > body->maxBytes) {
        body->tooLong = true;
        return 0;
    }
    body->text->append(data, size * count);
    return size * count;
}

int AbortWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

UrlDownload CurlDownload::Get(const std::string& url, std::size_t maxBytes,
                              const std::shared_ptr<std::atomic<bool>>& cancelled) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return {{}, "libcurl did not start"};
    std::string text;
    Body body{&text, maxBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled.get());
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (body.tooLong) return {{}, "the answer is larger than 1 MiB"};
    if (result != CURLE_OK) return {{}, curl_easy_strerror(result)};
    return {std::move(text), {}};
}

}  // namespace Platform
