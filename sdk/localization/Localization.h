#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "sdk/localization/TranslationOptions.h"

namespace Platform {

// The interface language: term tables (one JSON file per language under assets/i18n), the current
// language code, kept in the preference store across launches, translations of terms and an event
// raised when the language changes. Tables load on first use. Main thread only.
class Localization {
public:
    // Values for the {[NAME]} tokens of one translation, by name.
    using Parameters = std::vector<std::pair<std::string_view, std::string>>;

    static constexpr const char* languageCodeKey = "Localization.LanguageCode";
    static constexpr const char* defaultLanguageCode = "en";

    // Reads every *.json table in `folder`, replacing the tables loaded before, and takes the
    // current language from the store (the default language when none is stored or its table is gone).
    // A broken table is logged with its file and skipped.
    static void LoadTables(const std::filesystem::path& folder);
    // The tables of the assets folder's i18n/.
    static void LoadDefaultTables();
    // Forgets the tables and the language, so the next use loads them again from the assets and the
    // store: a new launch in the same process starts as a fresh one would.
    static void Unload();

    [[nodiscard]] static std::string CurrentLanguageCode();
    // Switches to a loaded language, stores and saves it and raises OnLocalizeEvent; a code without a
    // table is logged and changes nothing. Returns whether `code` is now the current language.
    static bool CurrentLanguageCode(std::string_view code);
    [[nodiscard]] static std::vector<std::string> LanguageCodes();
    [[nodiscard]] static bool HasLanguage(std::string_view code);
    // The language's own name ("Deutsch"), or the code when unknown.
    [[nodiscard]] static std::string LanguageName(std::string_view code);

    // `term` in the current language; a term the language lacks falls back to the default language,
    // then to the term itself, with a warning.
    [[nodiscard]] static std::string GetTranslation(std::string_view term,
                                                    const TranslationOptions& options = {});
    // The same with each {[NAME]} of the text replaced by its value in `parameters`.
    [[nodiscard]] static std::string GetTranslation(std::string_view term, const Parameters& parameters,
                                                    const TranslationOptions& options = {});

    // Raised after the current language has changed.
    [[nodiscard]] static Engine::Event<>& OnLocalizeEvent();

private:
    static void EnsureLoaded();
    [[nodiscard]] static std::string ApplyParameters(std::string text, const Parameters& parameters);
};

}  // namespace Platform
