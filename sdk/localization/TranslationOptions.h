#pragma once

namespace Platform {

// How a translation is finished for display. Right-to-left fixing only changes text of a language
// whose table is marked right-to-left.
struct TranslationOptions {
    bool fixForRightToLeft = true;
    // Lines longer than this many characters are wrapped before they are reversed; 0 keeps lines whole.
    int maxLineLengthForRightToLeft = 0;
    // Digit runs keep their reading order inside reversed text.
    bool ignoreNumbersInRightToLeft = true;
    // Replaces each {[NAME]} with the value given with the translation.
    bool applyParameters = true;
};

}  // namespace Platform
