/*
 * Performs blocking HTTP requests through a libcurl that is loaded at run time. Get and Send both
 * hand Exchange a small function that sets their own options; Exchange obtains the shared function
 * table, makes a handle, applies the common options, performs the request and turns the outcome
 * into a UrlDownload. The body collects in a string local to Exchange, while the caller's atomic
 * flag is polled during the transfer to stop it. The function table is the one state that requests
 * share, and it is not changed once built.
 */
#include "sdk/backend/CurlDownload.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <functional>
#include <string>

namespace Platform {

namespace {

// What the write callback needs: where to append, the limit, and a flag that tells an oversized
// answer from other write failures.
struct Body {
    std::string* text;
    std::size_t maxBytes;
    bool tooLong = false;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    // Checked before appending, so the text never exceeds the limit. With maxBytes 100 and 90
    // bytes held, a chunk of 10 fits and a chunk of 11 is refused whole.
    if (body->text->size() + size * count > body->maxBytes) {
        body->tooLong = true;
        // Taking fewer bytes than were offered makes libcurl end the transfer with a write error.
        return 0;
    }
    body->text->append(data, size * count);
    return size * count;
}

int AbortWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero result makes libcurl abort the transfer, so perform returns an error and Exchange
    // reports it.
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// libcurl is opened the first time a download is asked for, not at every launch: with its TLS, LDAP,
// Kerberos and SSH libraries it is two dozen of the libraries the game would load before its first frame.
struct Curl {
    // The curl header supplies only the types here; the addresses come from dlsym, so the program
    // needs no link to libcurl.
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_slist_append) listAppend = nullptr;
    decltype(&curl_slist_free_all) listFree = nullptr;
    std::string problem;
};

template <typename Function>
void Find(void* library, const char* name, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    // Keeps the first missing name; later lookups leave the message as it is.
    if (function == nullptr && problem.empty()) problem = std::string("libcurl has no ") + name;
}

Curl Open() {
    Curl curl;
    // The handle is never closed, because the function pointers must stay valid for the rest of
    // the run.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // The package only recommends libcurl4: a player without it is told what to install.
        curl.problem =
            std::string("libcurl is not installed (the libcurl4 package fetches remote settings): ") +
            dlerror();
        return curl;
    }
    decltype(&curl_global_init) globalInit = nullptr;
    Find(library, "curl_global_init", globalInit, curl.problem);
    Find(library, "curl_easy_init", curl.easyInit, curl.problem);
    Find(library, "curl_easy_setopt", curl.setopt, curl.problem);
    Find(library, "curl_easy_perform", curl.perform, curl.problem);
    Find(library, "curl_easy_cleanup", curl.cleanup, curl.problem);
    Find(library, "curl_easy_strerror", curl.strerror, curl.problem);
    Find(library, "curl_easy_getinfo", curl.getinfo, curl.problem);
    Find(library, "curl_slist_append", curl.listAppend, curl.problem);
    Find(library, "curl_slist_free_all", curl.listFree, curl.problem);
    // Global setup runs only when every function was found, and before any handle is made.
    if (curl.problem.empty()) globalInit(CURL_GLOBAL_DEFAULT);
    return curl;
}

// Opened once, by whichever download thread comes first.
const Curl& Library() {
    // Initialization of a local static is thread-safe: other threads wait for the first. A failed
    // Open is kept too, so each later request gets the same problem text.
    static const Curl curl = Open();
    return curl;
}

// The options every request shares: http and https only, bounded in time and size, cancellable.
void SetCommon(const Curl& lib, CURL* curl, const std::string& url, Body& body,
               std::atomic<bool>* cancelled) {
    lib.setopt(curl, CURLOPT_URL, url.c_str());
    lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The L suffixes matter: setopt is variadic and reads these options as long, so a plain int
    // would have the wrong type. Both times are in seconds, and the second covers the whole
    // transfer.
    lib.setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    lib.setopt(curl, CURLOPT_TIMEOUT, 15L);
    // Keeps libcurl from using signals for its timeouts, which do not suit a multithreaded
    // program.
    lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    lib.setopt(curl, CURLOPT_WRITEDATA, &body);
    // The progress callback is off by default; without this line cancelling would have no effect.
    lib.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib.setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenCancelled);
    lib.setopt(curl, CURLOPT_XFERINFODATA, cancelled);
}

// One request: libcurl opened, the shared options, then the caller's own, performed and cleaned up.
UrlDownload Exchange(const std::string& url, std::size_t maxBytes, std::atomic<bool>* cancelled,
                     const std::function<void(const Curl&, CURL*)>& configure) {
    const Curl& lib = Library();
    if (!lib.problem.empty()) return {{}, lib.problem};
    CURL* curl = lib.easyInit();
    if (curl == nullptr) return {{}, "libcurl did not start"};
    std::string text;
    Body body{&text, maxBytes};
    SetCommon(lib, curl, url, body, cancelled);
    configure(lib, curl);
    const CURLcode result = lib.perform(curl);
    // Stays 0 when no response arrived, for instance when the connection failed. It must be read
    // before cleanup frees the handle.
    long status = 0;
    lib.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    lib.cleanup(curl);
    // Tested before the result code, since libcurl would report the refused chunk only as a
    // general write error.
    if (body.tooLong) return {{}, "the answer is larger than " + std::to_string(maxBytes) + " bytes", status};
    if (result != CURLE_OK) return {{}, lib.strerror(result), status};
    return {std::move(text), {}, status};
}

}  // namespace

UrlDownload CurlDownload::Get(const std::string& url, std::size_t maxBytes,
                              const std::shared_ptr<std::atomic<bool>>& cancelled) {
    UrlDownload download = Exchange(url, maxBytes, cancelled.get(), [](const Curl& lib, CURL* curl) {
        lib.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        lib.setopt(curl, CURLOPT_MAXREDIRS, 3L);
        // Turns a status of 400 or above into an error, unlike Send, which hands such answers
        // back.
        lib.setopt(curl, CURLOPT_FAILONERROR, 1L);
    });
    if (download.error.rfind("the answer is larger", 0) == 0)
        download.error = "the answer is larger than 1 MiB";
    return download;
}

UrlDownload CurlDownload::Send(bool post, const std::string& url, const std::vector<std::string>& headers,
                               const std::string& body, std::size_t maxBytes,
                               const std::shared_ptr<std::atomic<bool>>& cancelled) {
    curl_slist* list = nullptr;
    UrlDownload download = Exchange(url, maxBytes, cancelled.get(), [&](const Curl& lib, CURL* curl) {
        for (const std::string& header : headers) list = lib.listAppend(list, header.c_str());
        lib.setopt(curl, CURLOPT_HTTPHEADER, list);
        if (!post) return;
        lib.setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the bytes. That works because body outlives
        // the blocking Exchange call.
        lib.setopt(curl, CURLOPT_POSTFIELDS, body.data());
        // With an explicit size the body may contain zero bytes; otherwise libcurl would measure
        // it as a C string.
        lib.setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    });
    // The handle uses the list during the transfer, so it is freed only after Exchange returns. A
    // list that is not null also means the library was opened, since the function that fills it
    // runs only then.
    if (list != nullptr) Library().listFree(list);
    return download;
}

}  // namespace Platform
