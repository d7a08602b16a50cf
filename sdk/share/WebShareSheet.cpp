/*
 * Reads the picture into memory and passes it with the text to a script in the page, which offers
 * them to the share sheet or falls back to a download and the clipboard. The script answers later
 * through spiralrun_share_done, which builds the outcome from the pending share and posts the
 * popup to the main thread. An id ties the two halves together: Share raises it, the script
 * returns it, and an answer with another id is dropped.
 */
#include "sdk/share/WebShareSheet.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "sdk/share/BrowserShareOutcome.h"
#include "sdk/share/SharePictureName.h"
#include "sdk/share/SharePopup.h"

namespace Platform {

namespace {

// The share the browser is still answering; an answer for an older one is not this share's.
struct PendingShare {
    int id = 0;
    std::string pictureName;
};

PendingShare& Pending() {
    static PendingShare pending;
    return pending;
}

std::vector<std::uint8_t> ReadPicture(const ShareRequest& request) {
    // Empty bytes stand for no picture, whether the request names no file or the file cannot be
    // read; the text is shared all the same.
    if (request.files.empty()) return {};
    std::ifstream file(request.files.front(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) Engine::Log::Error("share: cannot read the picture " + request.files.front().string());
    return bytes;
}

// The formatter would space the script as C++, which the browser cannot read. The answer comes back
// through spiralrun_share_done: 0 sent to an app, 1 the sheet closed, 2 downloaded (with whether the
// clipboard took the text).
// clang-format off
EM_JS(void, BrowserShare, (int id, const char* title, const char* text, const std::uint8_t* png, int pngSize,
                           const char* pictureName), {
    var shareText = UTF8ToString(text);
    var name = UTF8ToString(pictureName);
    var picture = pngSize > 0 ? new Blob([HEAPU8.slice(png, png + pngSize)], {type: "image/png"}) : null;
    var data = {title: UTF8ToString(title), text: shareText};
    if (picture) data.files = [new File([picture], name, {type: "image/png"})];
    function done(way, copied) { Module._spiralrun_share_done(id, way, copied ? 1 : 0); }
    function downloadAndCopy() {
        if (picture) {
            var link = document.createElement("a");
            link.href = URL.createObjectURL(picture);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            // The browser may still be reading the blob after click() returns, so its URL is kept
            // for a minute (60000 ms) before it is released.
            setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
        }
        var clipboard = navigator.clipboard;
        if (!clipboard || !clipboard.writeText) {
            console.warn("share: this browser has no clipboard for the page");
            done(2, false);
            return;
        }
        clipboard.writeText(shareText).then(function () { done(2, true); }, function (error) {
            console.warn("share: the clipboard refused the text: " + error);
            done(2, false);
        });
    }
    if (navigator.share && navigator.canShare && navigator.canShare(data)) {
        navigator.share(data).then(function () { done(0, false); }, function (error) {
            // The Web Share API reports a sheet closed by the player as AbortError. Other errors
            // fall through to the download.
            if (error && error.name === "AbortError") {
                done(1, false);
                return;
            }
            console.warn("share: the share sheet refused: " + error);
            downloadAndCopy();
        });
    } else {
        downloadAndCopy();
    }
});
// clang-format on

}  // namespace

void WebShareSheet::Share(const ShareRequest& request) {
    const std::vector<std::uint8_t> picture = ReadPicture(request);
    PendingShare& pending = Pending();
    // From here on, a late answer to the previous share no longer matches.
    ++pending.id;
    // The empty name is what later makes the popup say that no picture was made.
    pending.pictureName = picture.empty() ? std::string() : SharePictureName::Now() + ".png";
    // The script copies the strings and the picture's bytes (UTF8ToString, slice) before it
    // returns, so these buffers need not outlive the call.
    BrowserShare(pending.id, request.title.c_str(), request.text.c_str(), picture.data(),
                 static_cast<int>(picture.size()), pending.pictureName.c_str());
}

}  // namespace Platform

// The page's answer to a share, outside the frame: the popup opens in the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void spiralrun_share_done(int id, int way, int textCopied) {
    const Platform::PendingShare& pending = Platform::Pending();
    if (id != pending.id) return;
    // The script's 0, 1 and 2 are cast straight to Way, so the script and the enum must change
    // together.
    Platform::BrowserShareOutcome outcome{static_cast<Platform::BrowserShareOutcome::Way>(way),
                                          pending.pictureName, textCopied != 0};
    // The outcome is captured by value, as another share may rename the pending picture before
    // this runs.
    Engine::MainThread::Post([outcome] {
        const std::vector<std::string> lines = outcome.Lines();
        if (!lines.empty()) Platform::SharePopup::Open(lines, outcome.TitleTerm());
    });
}
