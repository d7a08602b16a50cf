/*
 * Looks up translated terms in language tables shared by the whole process. The first call that
 * needs a table loads the default folder through EnsureLoaded, unless LoadTables has been called
 * already, and the start language comes from the stored preference. GetTranslation tries the
 * current language, then the default one, then shows the term itself, and fills in parameters on
 * the way. Changing the language stores the choice and then tells the listeners of
 * OnLocalizeEvent.
 */
#include "sdk/localization/Localization.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/system/InputGates.h"
#include "engine/system/Prefs.h"
#include "sdk/localization/LanguageTable.h"
#include "sdk/localization/RightToLeftText.h"

namespace Platform {

namespace {

struct State {
    // Set by LoadTables even when it finds no table, so it means that loading was tried.
    bool loaded = false;
    std::vector<LanguageTable> tables;  // ordered by code
    std::string current = Localization::defaultLanguageCode;
    Engine::Event<> onLocalize;
};

State& Get() {
    // Made at the first call, so code that runs during static initialisation can use it too.
    static State state;
    return state;
}

// The pointer refers into `tables`, so it holds only until tables are loaded or unloaded. The scan
// does not rely on their order, which lets LoadTables search while it is still adding.
const LanguageTable* FindTable(std::string_view code) {
    for (const LanguageTable& table : Get().tables) {
        if (table.code() == code) return &table;
    }
    return nullptr;
}

std::string Printable(std::string_view text) {
    return Engine::InputGates::PrintableForLog(text);
}

std::vector<std::filesystem::path> TableFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (error)
        Engine::Log::Error("localization: cannot list the language tables in " + folder.string() + ": " +
                           error.message());
    // A directory is listed in no fixed order. Sorting makes the same file win each time two
    // tables share a code: the first by path.
    std::sort(files.begin(), files.end());
    return files;
}

// The stored language when its table exists, else the default, else the first table.
std::string StartLanguage() {
    const std::string stored = Engine::Prefs::GetString(Localization::languageCodeKey);
    if (!stored.empty() && FindTable(stored)) return stored;
    if (!stored.empty()) {
        Engine::Log::Warning("localization: the stored language '" + Printable(stored) +
                             "' has no table; using the default language");
    }
    // With no tables there is no first one to take, so the default code is returned although
    // nothing backs it.
    if (FindTable(Localization::defaultLanguageCode) || Get().tables.empty())
        return Localization::defaultLanguageCode;
    return Get().tables.front().code();
}

}  // namespace

void Localization::LoadTables(const std::filesystem::path& folder) {
    State& state = Get();
    state.tables.clear();
    // Set before the files are read, so that an empty or unreadable folder is not searched again
    // at every lookup.
    state.loaded = true;
    for (const auto& file : TableFiles(folder)) {
        std::string error;
        std::optional<LanguageTable> table = LanguageTable::Read(file, error);
        if (!table) {
            Engine::Log::Error("localization: language table " + file.string() + " " + error + "; skipped");
        } else if (FindTable(table->code())) {
            Engine::Log::Error("localization: language table " + file.string() + " repeats the code '" +
                               Printable(table->code()) + "'; skipped");
        } else {
            state.tables.push_back(std::move(*table));
        }
    }
    // Comes before StartLanguage, whose last resort is the first table by code.
    std::sort(state.tables.begin(), state.tables.end(),
              [](const LanguageTable& a, const LanguageTable& b) { return a.code() < b.code(); });
    if (state.tables.empty()) Engine::Log::Error("localization: no language tables in " + folder.string());
    state.current = StartLanguage();
}

void Localization::LoadDefaultTables() {
    LoadTables(Engine::AssetDatabase::FullPath("i18n"));
}

// Listeners stay registered. The next lookup loads the default tables and reads the stored
// language again.
void Localization::Unload() {
    State& state = Get();
    state.loaded = false;
    state.tables.clear();
    state.current = defaultLanguageCode;
}

void Localization::EnsureLoaded() {
    if (!Get().loaded) LoadDefaultTables();
}

// Loads first, because until then `current` holds the default and not the stored choice.
std::string Localization::CurrentLanguageCode() {
    EnsureLoaded();
    return Get().current;
}

bool Localization::CurrentLanguageCode(std::string_view code) {
    EnsureLoaded();
    if (!FindTable(code)) {
        Engine::Log::Error("localization: no language table for '" + Printable(code) +
                           "'; the language stays '" + Get().current + "'");
        return false;
    }
    // Choosing the current language again succeeds without a write to the preferences or a call to
    // the listeners.
    if (Get().current == code) return true;
    // Changed before the event, so listeners that fetch their texts again get the new language.
    Get().current = std::string(code);
    Engine::Prefs::SetString(languageCodeKey, code);
    Engine::Prefs::Save();
    Get().onLocalize.Invoke();
    return true;
}

std::vector<std::string> Localization::LanguageCodes() {
    EnsureLoaded();
    std::vector<std::string> codes;
    for (const LanguageTable& table : Get().tables) codes.push_back(table.code());
    return codes;
}

bool Localization::HasLanguage(std::string_view code) {
    EnsureLoaded();
    return FindTable(code) != nullptr;
}

std::string Localization::LanguageName(std::string_view code) {
    EnsureLoaded();
    const LanguageTable* table = FindTable(code);
    // An unknown code is shown as it stands, so the caller has something to display.
    return table ? table->name() : std::string(code);
}

std::string Localization::GetTranslation(std::string_view term, const TranslationOptions& options) {
    // Without parameters, any tokens in the text stay visible as written.
    return GetTranslation(term, {}, options);
}

std::string Localization::GetTranslation(std::string_view term, const Parameters& parameters,
                                         const TranslationOptions& options) {
    EnsureLoaded();
    const LanguageTable* table = FindTable(Get().current);
    const std::string* translation = table ? table->Find(term) : nullptr;
    if (!translation) {
        // When the current language is the default one, this search fails again and the term is
        // shown.
        const LanguageTable* fallback = FindTable(defaultLanguageCode);
        translation = fallback ? fallback->Find(term) : nullptr;
        Engine::Log::Warning(
            "localization: term '" + Printable(term) + "' is missing in '" + Get().current + "'" +
            (translation ? std::string("; showing '") + defaultLanguageCode + "'" : "; showing the term"));
        // The fallback is the default language's left-to-right text, or the term: never fixed.
        std::string text = translation ? *translation : std::string(term);
        return options.applyParameters ? ApplyParameters(std::move(text), parameters) : text;
    }
    // Parameters go in before the right-to-left fix, so that Fix works on the full text with its
    // final length.
    std::string text = options.applyParameters ? ApplyParameters(*translation, parameters) : *translation;
    // `table` cannot be null here, since the translation was found in it.
    if (options.fixForRightToLeft && table->rightToLeft()) {
        text = RightToLeftText::Fix(text, options.maxLineLengthForRightToLeft,
                                    options.ignoreNumbersInRightToLeft);
    }
    return text;
}

// Replaces every "{[name]}" with its value: "Round {[N]}" with N as "12" becomes "Round 12".
// Tokens without a matching parameter are left alone.
std::string Localization::ApplyParameters(std::string text, const Parameters& parameters) {
    for (const auto& [name, value] : parameters) {
        const std::string token = "{[" + std::string(name) + "]}";
        // The search goes on behind the inserted value, here from 8 after a match at 6, so a value
        // that contains its own token cannot loop forever. Parameters later in the list are still
        // replaced inside it.
        for (std::size_t at = text.find(token); at != std::string::npos;
             at = text.find(token, at + value.size())) {
            text.replace(at, token.size(), value);
        }
    }
    return text;
}

// Loads no tables, so listeners can register before any language is read.
Engine::Event<>& Localization::OnLocalizeEvent() {
    return Get().onLocalize;
}

}  // namespace Platform
