#pragma once

#include <string>
#include <vector>

namespace Platform {

// What became of a share in a browser, and what the popup says of it. The page hands the picture and
// the text to the system's share sheet where the browser offers one; otherwise it downloads the
// picture and puts the text on the clipboard.
struct BrowserShareOutcome {
    enum class Way { SentToApp = 0, Cancelled = 1, Downloaded = 2 };

    Way way = Way::Cancelled;
    // The downloaded picture's file name; empty when the game had no picture to give.
    std::string pictureName;
    bool textCopied = false;

    // The popup's title term.
    [[nodiscard]] std::string TitleTerm() const;
    // The popup's lines in the player's language; none when the player closed the share sheet, who
    // knows what became of the share.
    [[nodiscard]] std::vector<std::string> Lines() const;
};

}  // namespace Platform
