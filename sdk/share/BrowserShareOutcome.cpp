/*
 * Turns the result of a browser share into the popup's words: a title term and up to two
 * translated lines, the picture's first and the text's second.
 */
#include "sdk/share/BrowserShareOutcome.h"

#include "sdk/localization/Localization.h"

namespace Platform {

std::string BrowserShareOutcome::TitleTerm() const {
    return way == Way::SentToApp ? "Share/Title" : "Share/ReadyTitle";
}

std::vector<std::string> BrowserShareOutcome::Lines() const {
    switch (way) {
        case Way::SentToApp:
            return {Localization::GetTranslation("Share/SentToApp")};
        case Way::Cancelled:
            // WebShareSheet opens no popup when there are no lines.
            return {};
        case Way::Downloaded:
            break;
    }
    return {pictureName.empty()
                ? Localization::GetTranslation("Share/PictureNotMade")
                : Localization::GetTranslation("Share/PictureDownloaded", {{"PATH", pictureName}}),
            Localization::GetTranslation(textCopied ? "Share/TextCopied" : "Share/TextNotCopied")};
}

}  // namespace Platform
